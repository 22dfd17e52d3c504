#include "wordauto/libreoffice/Installation.h"

#include <scrivona/BuildConfig.h>

#include <QFile>

#include <algorithm>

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
  QFile registry(ProgramFolder() + QStringLiteral("/../share/registry/main.xcd"));
  return registry.open(QIODevice::ReadOnly) ? ProductVersionIn(registry) : QByteArray();
}

QByteArray ProductVersionIn(QIODevice& registry) {
  // The registry is a few megabytes, and the value is far into it: it is
  // read a piece at a time into one buffer, not whole, and only as far as the
  // value (a start of the program reads it while the engine starts).
  // The value, not the schema's declaration of the property (which has
  // attributes after its name).
  static constexpr char kProperty[] = "<prop oor:name=\"ooSetupVersion\">";
  constexpr qsizetype kPiece = qsizetype{64} * 1024;
  constexpr qsizetype kKept = 256;  // of the piece before: the property and its value may straddle two
  QByteArray window;
  window.reserve(kPiece + kKept);
  QByteArray piece(kPiece, Qt::Uninitialized);
  for (;;) {
    const qint64 got = registry.read(piece.data(), kPiece);
    if (got <= 0) return {};
    window.append(piece.constData(), got);
    const qsizetype at = window.indexOf(kProperty);
    if (at >= 0) {
      // The rest of the element, to its value's end.
      window.remove(0, at);
      while (!window.contains("</value>") && window.size() < 4 * kKept) {
        const qint64 more = registry.read(piece.data(), kKept);
        if (more <= 0) break;
        window.append(piece.constData(), more);
      }
      const qsizetype from = window.indexOf("<value>");
      const qsizetype to = from < 0 ? -1 : window.indexOf("</value>", from);
      return to < 0 ? QByteArray() : window.mid(from + 7, to - from - 7).trimmed();
    }
    window.remove(0, std::max<qsizetype>(0, window.size() - kKept));
  }
}

}  // namespace lo
