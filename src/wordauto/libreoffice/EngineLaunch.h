#pragma once
// How a private, hidden engine is started and reached: its command line, the
// pipe it accepts UNO connections on, and the wait for its first answer.
//
// The private profile is what makes it a new instance: without its own
// UserInstallation, a new engine hands its work to a running instance of the
// same profile, the user's included.

#include "wordauto/libreoffice/Process.h"
#include "wordauto/libreoffice/UnoRuntime.h"

#include <QString>
#include <QStringList>

#include <com/sun/star/uno/XInterface.hpp>

#include <functional>

namespace lo {

// The exit code with which a new profile makes the engine ask to be started
// once more (its launcher would otherwise do that).
inline constexpr int kRestartExitCode = 81;

// A new pipe name that nobody can guess: "scrivona-" and 32 random hex digits.
QString NewPipeName();

// The option that gives the engine its profile folder.
QString UserInstallationOption(const QString& userInstallation);

// The engine's options for a private, hidden instance that accepts on the
// pipe.
QStringList LaunchArguments(const QString& userInstallation, const QString& pipeName);

// What a client resolves to reach the engine that accepts on the pipe.
QString ConnectionUrl(const QString& pipeName);

// Resolves the engine's pipe until the engine answers, with this side's UNO
// runtime, and returns what answered (the engine's component context). When
// the engine asks for its restart, `restart` starts it again (twice at most).
// Throws WordError when the engine ended at its start, and with `lateText`
// once `tooLate` says so; a UNO failure other than a refused connection, or
// one that broke while it was set up, is thrown as it is.
css::uno::Reference<css::uno::XInterface> AwaitAnswer(Process& process, const QString& pipeName,
                                                      const std::function<void()>& restart,
                                                      const std::function<bool()>& tooLate, const QString& lateText);

}  // namespace lo
