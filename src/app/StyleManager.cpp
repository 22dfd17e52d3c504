#include "app/StyleManager.h"

#include "app/Dialogs.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>

namespace app {

namespace {

const QString kStyleFolder = QStringLiteral(":/styles");

std::optional<QPalette::ColorRole> RoleNamed(const QString& name) {
  const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
  bool ok = false;
  const int value = roles.keyToValue(name.toLatin1().constData(), &ok);
  if (!ok) return std::nullopt;
  return static_cast<QPalette::ColorRole>(value);
}

std::optional<QPalette::ColorGroup> GroupNamed(const QString& name) {
  if (name.compare(u"Active", Qt::CaseInsensitive) == 0) return QPalette::Active;
  if (name.compare(u"Inactive", Qt::CaseInsensitive) == 0) return QPalette::Inactive;
  if (name.compare(u"Disabled", Qt::CaseInsensitive) == 0) return QPalette::Disabled;
  return std::nullopt;
}

}  // namespace

void StyleManager::ShowStyleErrorBox(const QString& text) {
  QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::Close, QApplication::activeWindow());
  box.exec();
}

std::optional<CarriedStyle> StyleManager::Read(const QString& resourcePath) {
  QFile file(resourcePath);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  CarriedStyle style;
  style.resource = resourcePath;
  style.styleSheet = QString::fromUtf8(file.readAll());

  // The header: the style sheet's opening comment.
  const QString text = style.styleSheet.trimmed();
  if (!text.startsWith(u"/*")) return std::nullopt;
  const qsizetype end = text.indexOf(u"*/");
  if (end < 0) return std::nullopt;
  // Colours given for every group first, then those of one group over them.
  QList<std::pair<QStringList, QColor>> colours;
  for (const QString& rawLine : text.mid(2, end - 2).split(u'\n')) {
    const QString line = rawLine.trimmed();
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0) continue;
    const QString key = line.left(colon).trimmed();
    const QString value = line.mid(colon + 1).trimmed();
    if (key.compare(u"Name", Qt::CaseInsensitive) == 0) {
      style.name = value;
    } else if (key.compare(u"Base", Qt::CaseInsensitive) == 0) {
      style.base = value;
    } else if (key.compare(u"Palette", Qt::CaseInsensitive) == 0) {
      QStringList words = value.split(u' ', Qt::SkipEmptyParts);
      if (words.size() < 2) continue;
      const QColor colour(words.takeLast());
      if (colour.isValid()) colours.append({words, colour});
    }
  }
  if (style.name.isEmpty()) return std::nullopt;

  QPalette palette;
  const auto apply = [&palette](const QStringList& words, const QColor& colour, bool grouped) {
    if (words.size() == 1 && !grouped) {
      if (auto role = RoleNamed(words[0])) palette.setColor(*role, colour);
    } else if (words.size() == 2 && grouped) {
      auto group = GroupNamed(words[0]);
      auto role = RoleNamed(words[1]);
      if (group && role) palette.setColor(*group, *role, colour);
    }
  };
  for (const auto& [words, colour] : colours) apply(words, colour, false);
  for (const auto& [words, colour] : colours) apply(words, colour, true);
  style.palette = palette;
  return style;
}

std::optional<CarriedStyle> StyleManager::Find(const QString& name) {
  QDirIterator it(kStyleFolder, QDir::Files);
  while (it.hasNext()) {
    auto style = Read(it.next());
    if (style && style->name.compare(name, Qt::CaseInsensitive) == 0) return style;
  }
  return std::nullopt;
}

bool StyleManager::TrySetStyle(const QString& name, bool showErrorDialog,
                               const std::function<void(const QString&)>& showError) {
  const std::optional<CarriedStyle> style = Find(name);
  if (!style) {
    if (showErrorDialog && showError) showError(QStringLiteral("Style '%1' not found").arg(name));
    return false;
  }
  if (!style->base.isEmpty()) {
    if (QStyle* base = QStyleFactory::create(style->base)) QApplication::setStyle(base);
  }
  QApplication::setPalette(style->palette);
  qApp->setStyleSheet(style->styleSheet);
  return true;
}

}  // namespace app
