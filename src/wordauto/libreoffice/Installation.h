#pragma once
// The installed LibreOffice: where it is, and what it says of itself in its
// own files. Its program folder is the CMake setting LO_PROGRAM_DIR.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace lo {

QString ProgramFolder();

// The engine itself, not its launcher: `soffice` is a script that runs
// oosplash, which runs soffice.bin.
QString EngineProgram();
// The launcher, as a user starts LibreOffice.
QString Launcher();

// The build id, from program/versionrc; empty when it can't be read.
QByteArray EngineBuildId();

// The product version ("7.4"), from the shipped configuration
// (share/registry/main.xcd); empty when it can't be read.
QByteArray EngineProductVersion();
// The same, from the registry's text.
QByteArray ProductVersionIn(QIODevice& registry);

}  // namespace lo
