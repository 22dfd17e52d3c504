#pragma once
// What a new profile is given before its engine starts.
//
// Macros switched off: the engine runs none, of a document or of its own
// profile. And two settings that spare the hidden engine pieces of start-up
// work it never needs: without user/extensions/buildid it rebuilds its
// extension cache and restarts itself (exit code 81); without a last product
// version in its settings it takes itself for an upgrade and runs its
// graphics self-tests, seconds of CPU and a hundred megabytes, at every
// start. A value that can't be read from the installation is left out, and
// the engine then does that work as before.
// (The engine keeps its settings in the folder "user" of the installation.)

#include <QByteArray>
#include <QFlags>
#include <QString>

#include <vector>

namespace lo {

enum class SeedPart {
  BuildId = 0x1,      // user/extensions/buildid
  LastVersion = 0x2,  // ooSetupLastVersion in user/registrymodifications.xcu
  MacrosOff = 0x4,    // the macro settings, in the same file
};
Q_DECLARE_FLAGS(SeedParts, SeedPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(SeedParts)

inline constexpr SeedParts kWholeSeed{SeedPart::BuildId, SeedPart::LastVersion, SeedPart::MacrosOff};

struct SeedFile {
  QString path;  // relative to the engine's profile folder (its UserInstallation)
  QByteArray contents;
};

// The files of these parts, in the order they are written.
std::vector<SeedFile> SeedFiles(SeedParts parts = kWholeSeed);

// Writes the whole seed into a new profile folder; throws WordError with the
// system's text when the folder can't hold it.
void SeedProfile(const QString& userInstallation);

}  // namespace lo
