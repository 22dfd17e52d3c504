#include "app/WindowFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace app {

int LoadTahoma() {
  // Only the regular face. Wine's tahomabd.ttf calls itself Tahoma Bold, but
  // its outlines are of regular weight (wider, not heavier): with it, every
  // bold caption would look lighter than the labels. Without it, Tahoma has
  // no bold face, and BoldOf gives bold text one of its own.
  const QString file = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
  return QFile::exists(file) && QFontDatabase::addApplicationFont(file) >= 0 ? 1 : 0;
}

QFont BoldOf(const QFont& normal) {
  QFont bold = normal;
  bold.setWeight(QFont::Bold);
  const QString family = normal.family();
  const QStringList styles = QFontDatabase::styles(family);
  const bool hasBold = std::any_of(styles.begin(), styles.end(), [&](const QString& style) {
    return QFontDatabase::weight(family, style) >= QFont::DemiBold;
  });
  // A family the database doesn't know is drawn in fontconfig's substitute,
  // with that font's own bold.
  if (!styles.isEmpty() && !hasBold) bold.setFamilies({QStringLiteral("DejaVu Sans Condensed"), family});
  return bold;
}

}  // namespace app
