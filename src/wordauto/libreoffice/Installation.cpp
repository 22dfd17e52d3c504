#include "wordauto/libreoffice/Installation.h"

#include <scrivona/BuildConfig.h>

#include <QFile>

namespace lo {

namespace {

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QString ProgramFolder() { return QStringLiteral(SCRIVONA_LO_PROGRAM_DIR); }

QString EngineProgram() { return ProgramFolder() + QStringLiteral("/soffice.bin"); }

QString Launcher() { return ProgramFolder() + QStringLiteral("/soffice"); }

QByteArray EngineBuildId() {
  for (const QByteArray& line : ReadFile(ProgramFolder() + QStringLiteral("/versionrc")).split('\n'))
    if (line.startsWith("buildid=")) return line.mid(8).trimmed();
  return {};
}

QByteArray EngineProductVersion() {
  const QByteArray registry = ReadFile(ProgramFolder() + QStringLiteral("/../share/registry/main.xcd"));
  // The value, not the schema's declaration of the property (which has
  // attributes after its name).
  const qsizetype at = registry.indexOf("<prop oor:name=\"ooSetupVersion\">");
  const qsizetype from = at < 0 ? -1 : registry.indexOf("<value>", at);
  const qsizetype to = from < 0 ? -1 : registry.indexOf("</value>", from);
  return to < 0 ? QByteArray() : registry.mid(from + 7, to - from - 7).trimmed();
}

}  // namespace lo
