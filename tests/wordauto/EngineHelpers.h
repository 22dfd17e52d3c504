#pragma once
// What the engine tests share: the engine's library and what they may ask of
// its instances, and the private folders of one run. (tests/support has the
// looks at processes.)

#include "wordauto/libreoffice/Profile.h"
#include "wordauto/libreoffice/testing/Instances.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace enginetest {

// The private folders of instances in a temporary folder.
inline QStringList ProfileFolders(const QString& temp) {
  return QDir(temp).entryList({QLatin1String(lo::kProfilePrefix) + u'*'}, QDir::Dirs | QDir::Hidden);
}

}  // namespace enginetest
