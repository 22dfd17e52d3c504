// What the window looks like under the program's style and under desktop
// themes: the fonts of its controls, the contrast of its colours, the focus
// marks.

#include "WindowFixture.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace {

using apptest::ProgramStyle;
using apptest::ThemeFonts;
using apptest::Window;

// How the window is shown: with Qt's plain look, under the program's style,
// and under the program's style on a desktop whose theme sets large fonts of
// its own per kind of control.
enum class Look { Plain, Styled, StyledOnATheme };

class Looks : public ::testing::TestWithParam<Look> {
 protected:
  void SetUp() override {
    if (GetParam() != Look::Plain) style_.emplace();
    if (GetParam() == Look::StyledOnATheme) {
      QFont large(QStringLiteral("DejaVu Serif"));
      large.setPointSize(15);
      theme_.emplace(large);
    }
  }
  void TearDown() override {
    theme_.reset();
    style_.reset();
  }

 private:
  std::optional<ProgramStyle> style_;
  std::optional<ThemeFonts> theme_;
};

struct FontWanted {
  int pixelSize;
  bool bold;
};

TEST_P(Looks, EveryControlHasTheWindowsFont) {
  Window w;
  w.CreateLetter();
  w.Click("bEdit");
  // Captions are bold; the confirmation is larger; everything else, down to
  // the date editor's own text field and the scroll bars, is Tahoma 13 px.
  const std::map<std::string, FontWanted> own = {
      {"gbPersonal", {13, true}}, {"gbEmployer", {13, true}}, {"gbDate", {13, true}},
      {"gbMessage", {13, true}},  {"Label8", {13, true}},     {"lSuccess", {16, true}},
  };
  const bool tahoma = QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
  int looked = 0;
  for (QWidget* widget : w.window->findChildren<QWidget*>()) {
    // Pop-ups are windows of their own, in the desktop's font.
    if (widget->window() != w.window.get()) continue;
    const std::string name = widget->objectName().toStdString() + " (" + widget->metaObject()->className() + ")";
    const auto it = own.find(widget->objectName().toStdString());
    const FontWanted wanted = it != own.end() ? it->second : FontWanted{13, false};
    const QFont font = widget->font();
    EXPECT_EQ(font.pixelSize(), wanted.pixelSize) << name;
    EXPECT_EQ(font.bold(), wanted.bold) << name;
    if (wanted.bold) {
      // In a face of its own, not Tahoma's regular face emboldened.
      EXPECT_TRUE(QFontInfo(font).styleName().contains(QStringLiteral("Bold"))) << name;
    } else {
      EXPECT_EQ(font.family(), QStringLiteral("Tahoma")) << name;
      if (tahoma) {
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Tahoma")) << name;
      }
    }
    ++looked;
  }
  EXPECT_GT(looked, 30);
}

// The text each control shows fits in it, in the font it is drawn in.
TEST_P(Looks, TextsFitTheirControls) {
  Window w;
  w.Get<QDateEdit>("dtpDate")->setDate(QDate(2026, 12, 28));
  for (const char* name : {"chWord", "chPDF", "bCreate", "Label8", "lName", "Label2", "Label5", "Label7"}) {
    QWidget* widget = w.Get(name);
    QString text;
    int room = widget->width();
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      text = box->text();
      room -= box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
              box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      text = button->text();
      room -= 8;
    } else {
      text = widget->property("text").toString();
    }
    // A check box inside its panel has only the panel's width.
    if (widget->objectName() == u"chPDF") room = std::min(room, widget->parentWidget()->width() - 20);
    EXPECT_LE(widget->fontMetrics().horizontalAdvance(text), room) << name;
  }
  auto* dateText = w.Get<QDateEdit>("dtpDate")->findChild<QLineEdit*>();
  ASSERT_NE(dateText, nullptr);
  EXPECT_LE(dateText->fontMetrics().horizontalAdvance(dateText->text()), dateText->width() - 4)
      << dateText->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Desktops, Looks, ::testing::Values(Look::Plain, Look::Styled, Look::StyledOnATheme),
                         [](const auto& info) {
                           switch (info.param) {
                             case Look::Plain:
                               return "Plain";
                             case Look::Styled:
                               return "Styled";
                             case Look::StyledOnATheme:
                               return "StyledOnATheme";
                           }
                           return "";
                         });

// The ink of `text` drawn in `font` at the window's scale, in shades of grey
// summed over its pixels, per logical pixel.
double Ink(const QFont& font, const QString& text, qreal scale) {
  const QFontMetrics metrics(font);
  QImage image(QSize(metrics.horizontalAdvance(text) + 4, metrics.height() + 4) * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(2, 2 + metrics.ascent(), text);
  }
  double ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += 255 - qGray(image.pixel(x, y));
  return ink / (scale * scale);
}

// Bold captions stay plainly bolder than the labels at every scale the suite
// is run at (1, and 1.5 and 2 through QT_SCALE_FACTOR): Tahoma's regular face
// emboldened carries about 1.5 times a label's ink at 1, only 1.3 at 1.5 and
// 2; a bold face carries 1.6 at every scale.
TEST(ScaledLook, CaptionsAreBolderThanLabels) {
  Window w;
  const qreal scale = w.window->devicePixelRatioF();
  const QFont label = w.Get("lName")->font();
  for (const char* name : {"gbPersonal", "gbMessage", "Label8"}) {
    QWidget* caption = w.Get(name);
    const QString text = caption->property(qobject_cast<QGroupBox*>(caption) ? "title" : "text").toString();
    const double ratio = Ink(caption->font(), text, scale) / Ink(label, text, scale);
    EXPECT_GE(ratio, 1.45) << name << " at a scale of " << scale;
  }
}

// WCAG's contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ProgramStyle, TextAndHintsHaveTheContrastOfWcagAa) {
  const std::optional<app::CarriedStyle> style = app::StyleManager::Find(app::kStyleName);
  ASSERT_TRUE(style);
  const QPalette& p = style->palette;
  const struct {
    const char* what;
    QPalette::ColorRole text, background;
  } pairs[] = {
      {"a field's hint", QPalette::PlaceholderText, QPalette::Base},
      {"a field's text", QPalette::Text, QPalette::Base},
      {"a label", QPalette::WindowText, QPalette::Window},
      {"a button's text", QPalette::ButtonText, QPalette::Button},
      {"a tooltip", QPalette::ToolTipText, QPalette::ToolTipBase},
      {"selected text", QPalette::HighlightedText, QPalette::Highlight},
  };
  for (const auto& pair : pairs)
    EXPECT_GE(Contrast(p.color(QPalette::Active, pair.text), p.color(QPalette::Active, pair.background)), 4.5)
        << pair.what;
}

// How many pixels of `widget` change when it gets the focus.
int PixelsTheFocusChanges(Window& w, QWidget* widget, QWidget* elsewhere) {
  elsewhere->setFocus(Qt::TabFocusReason);
  const QImage without = widget->grab().toImage();
  widget->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(widget->hasFocus()) << widget->objectName().toStdString();
  const QImage with = widget->grab().toImage();
  (void)w;
  int changed = 0;
  for (int y = 0; y < std::min(with.height(), without.height()); ++y)
    for (int x = 0; x < std::min(with.width(), without.width()); ++x)
      changed += with.pixel(x, y) != without.pixel(x, y);
  return changed;
}

TEST(ProgramStyle, TheFocusIsPlainlyMarkedOnButtonsAndOnThePdfPanel) {
  ProgramStyle style;
  {
    Window w;
    QWidget* create = w.Get("bCreate");
    // At least a ring two pixels wide around the button changes.
    const int ring = 2 * 2 * (create->width() + create->height() - 8);
    EXPECT_GE(PixelsTheFocusChanges(w, create, w.Get("chWord")), ring);
  }
  {
    // Without PDF, the panel keeps the focus: a ring around it shows that.
    Window w(false);
    QWidget* panel = w.Get("pPDF");
    const int ring = panel->width() + panel->height();
    EXPECT_GE(PixelsTheFocusChanges(w, panel, w.Get("chWord")), ring);
  }
}

}  // namespace
