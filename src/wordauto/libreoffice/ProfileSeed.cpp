/*
 * Builds the files a new engine profile starts with, then writes them into a user installation
 * folder. SeedFiles turns the chosen parts into relative paths and contents: a build id file, and
 * one registry modifications file that gathers every registry item, for switching macros off and
 * for the last product version. SeedProfile writes the set SeedFiles gives with its default parts,
 * and throws WordError at the first file it can't write.
 */
#include "wordauto/libreoffice/ProfileSeed.h"

#include "wordauto/libreoffice/Installation.h"
#include "wordauto/libreoffice/WordLayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lo {

// A part whose source value is empty adds nothing, and with no registry items no .xcu file is
// made, so the list can be empty.
std::vector<SeedFile> SeedFiles(SeedParts parts) {
  std::vector<SeedFile> files;
  const QByteArray buildId = parts.testFlag(SeedPart::BuildId) ? EngineBuildId() : QByteArray();
  if (!buildId.isEmpty()) files.push_back({QStringLiteral("user/extensions/buildid"), buildId});

  QByteArray items;
  if (parts.testFlag(SeedPart::MacrosOff)) {
    items +=
        "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
        "<prop oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value></prop></item>\n"
        "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
        "<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>3</value></prop></item>\n";
  }
  const QByteArray version = parts.testFlag(SeedPart::LastVersion) ? EngineProductVersion() : QByteArray();
  if (!version.isEmpty()) {
    items +=
        "<item oor:path=\"/org.openoffice.Setup/Product\">"
        "<prop oor:name=\"ooSetupLastVersion\" oor:op=\"fuse\"><value>" +
        version + "</value></prop></item>\n";
  }
  if (!items.isEmpty()) {
    files.push_back({QStringLiteral("user/registrymodifications.xcu"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                     "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n" +
                         items + "</oor:items>\n"});
  }
  return files;
}

void SeedProfile(const QString& userInstallation) {
  // The user folder is made even when no seed file lands in it.
  QDir().mkpath(userInstallation + QStringLiteral("/user"));
  for (const SeedFile& seed : SeedFiles()) {
    const QString path = userInstallation + u'/' + seed.path;
    QDir().mkpath(QFileInfo(path).path());
    // NewOnly makes open fail on an existing file, so seeding the same folder twice throws instead
    // of overwriting.
    QFile file(path);
    // Flushed here: a full disk refuses the buffered write only then.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(seed.contents) != seed.contents.size() ||
        !file.flush())
      throw wordauto::WordError(file.errorString());
  }
}

}  // namespace lo
