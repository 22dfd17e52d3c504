#include "wordauto/libreoffice/EngineLaunch.h"

#include "wordauto/libreoffice/Profile.h"
#include "wordauto/libreoffice/WordLayer.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/ConnectionSetupException.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>

#include <chrono>
#include <thread>

namespace lo {

using wordauto::WordError;

namespace {

// How the engine accepts, and so how a client connects: a named pipe, the
// URP protocol, and the engine's component context as the first object.
QString PipeConnection(const QString& pipeName) {
  return QStringLiteral("pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName);
}

}  // namespace

QString NewPipeName() { return QStringLiteral("scrivona-") + RandomName(); }

QString UserInstallationOption(const QString& userInstallation) {
  return QStringLiteral("-env:UserInstallation=") + FileUrl(userInstallation);
}

QStringList LaunchArguments(const QString& userInstallation, const QString& pipeName) {
  return {
      QStringLiteral("--headless"),
      QStringLiteral("--invisible"),
      QStringLiteral("--nologo"),
      QStringLiteral("--norestore"),
      QStringLiteral("--nodefault"),
      QStringLiteral("--nolockcheck"),
      UserInstallationOption(userInstallation),
      QStringLiteral("--accept=") + PipeConnection(pipeName),
  };
}

QString ConnectionUrl(const QString& pipeName) { return QStringLiteral("uno:") + PipeConnection(pipeName); }

css::uno::Reference<css::uno::XInterface> AwaitAnswer(Process& process, const QString& pipeName,
                                                      const std::function<void()>& restart,
                                                      const std::function<bool()>& tooLate, const QString& lateText) {
  const auto resolver = css::bridge::UnoUrlResolver::create(LocalContext());
  const rtl::OUString url = ToOU(ConnectionUrl(pipeName));
  int restarts = 0;
  for (;;) {
    try {
      return resolver->resolve(url);
    } catch (const css::connection::NoConnectException&) {
    } catch (const css::connection::ConnectionSetupException&) {
    } catch (const css::uno::RuntimeException&) {
      // The connection broke while it was being set up: the engine went
      // away (a restart, or the watchdog), which the checks below tell.
    }
    if (tooLate()) throw WordError(lateText);
    if (const auto status = process.Poll()) {
      if (*status == kRestartExitCode && restarts++ < 2) {
        restart();
        continue;
      }
      throw WordError(QStringLiteral("LibreOffice ended at its start (exit status %1)").arg(*status));
    }
    // A short wait: with a prepared profile the engine answers within a few
    // hundred milliseconds, and a longer poll would add most of one to it.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace lo
