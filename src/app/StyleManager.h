#pragma once
// The visual styles carried inside the program, as resources under
// ":/styles/". Each one is a Qt style sheet whose opening comment is its
// header: its own name, the base style, and the palette:
//
//   /* Name: Slate Classico
//      Base: Fusion
//      Palette: Window #dde3ea
//      Palette: Disabled WindowText #8893a0
//   */
//
// A style is found by that name, compared without regard to case, never by
// its resource name.

#include <QPalette>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace app {

struct CarriedStyle {
  QString name;
  QString base;  // the Qt widget style it is drawn over
  QPalette palette;
  QString styleSheet;
  QString resource;
};

class StyleManager {
 public:
  // The style read from one resource, or nothing when it has no name.
  static std::optional<CarriedStyle> Read(const QString& resourcePath);
  static std::optional<CarriedStyle> Find(const QString& name);

  // The box that says a style is missing.
  static void ShowStyleErrorBox(const QString& text);

  // Makes the style of that name the application's look. When none is
  // carried and `showErrorDialog` is set, "Style '<name>' not found" is shown
  // by `showError`, by default in the error box; the look then stays as it
  // was.
  static bool TrySetStyle(const QString& name, bool showErrorDialog,
                          const std::function<void(const QString& text)>& showError = ShowStyleErrorBox);
};

}  // namespace app
