// What a screen reader hears of the window and how the keyboard gets around
// it: each field's name and description, the PDF box and its panel, the
// confirmation, the way out of the letter text.

#include "WindowFixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPlainTextEdit>

#include <string>
#include <vector>

namespace {

using apptest::Window;

QAccessibleInterface* Accessible(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  EXPECT_NE(accessible, nullptr) << widget->objectName().toStdString();
  return accessible;
}
QString Heard(QWidget* widget, QAccessible::Text what) {
  QAccessibleInterface* accessible = Accessible(widget);
  return accessible ? accessible->text(what) : QString();
}

struct FieldCase {
  const char* field;
  const char* label;
  const char* hint;
};

TEST(ScreenReader, EachFieldIsNamedByItsLabelAndDescribedByItsHint) {
  const FieldCase cases[] = {
      {"eName", "Your name:", "Enter your name"},
      {"eAddress", "Your address:", "Enter your address"},
      {"eTelephone", "Your telephone number:", "Enter your telephone number"},
      {"eEmployerName", "Name:", "Enter name (if none leave blank)"},
      {"eBusinessName", "Business name:", "Enter business name (if none leave blank)"},
      {"eBusinessAddress", "Business address:", "Enter business address (if none leave blank)"},
      {"eBusinessTelephone", "Telephone number:", "Enter telephone number (if none leave blank)"},
  };
  Window w;
  for (const FieldCase& c : cases) {
    QWidget* field = w.Get(c.field);
    for (const bool focused : {false, true, false}) {
      if (focused) field->setFocus(Qt::TabFocusReason);
      else w.Get("Memo")->setFocus(Qt::TabFocusReason);
      const std::string when = std::string(c.field) + (focused ? " focused" : " not focused");
      EXPECT_EQ(Heard(field, QAccessible::Name), QString::fromUtf8(c.label)) << when;
      EXPECT_EQ(Heard(field, QAccessible::Description), QString::fromUtf8(c.hint)) << when;
    }
  }
  // A label is no button: clicking it leaves the focus where it was.
  w.Get("Memo")->setFocus(Qt::TabFocusReason);
  w.Click("lName");
  EXPECT_EQ(w.FocusName(), QStringLiteral("Memo"));
}

struct PdfCase {
  bool newWord;
  // Where the focus stops on the way from the Word box, by Tab.
  std::vector<const char*> stops;
  QString reason;
};

TEST(ScreenReader, ThePdfBoxAndItsPanelSayWhyPdfIsOff) {
  const QString reason =
      QStringLiteral("LibreOffice Writer with its PDF export is required to be installed for creating PDF documents");
  const PdfCase cases[] = {
      // With PDF the panel is no stop of its own: nothing nameless is heard on the way.
      {true, {"chPDF", "bCreate"}, QString()},
      {false, {"pPDF", "bCreate"}, reason},
  };
  for (const PdfCase& c : cases) {
    Window w(c.newWord);
    const std::string which = c.newWord ? "with PDF" : "without PDF";
    QWidget* panel = w.Get("pPDF");
    QWidget* box = w.Get("chPDF");
    EXPECT_EQ(Heard(panel, QAccessible::Name), QStringLiteral("PDF document")) << which;
    EXPECT_EQ(Accessible(panel)->role(), QAccessible::Grouping) << which;
    EXPECT_EQ(Heard(panel, QAccessible::Description), c.reason) << which;
    EXPECT_EQ(Heard(box, QAccessible::Description), c.reason) << which;

    w.Get("chWord")->setFocus(Qt::TabFocusReason);
    std::vector<QString> seen;
    const auto connection = QObject::connect(qApp, &QApplication::focusChanged, [&seen](QWidget*, QWidget* now) {
      seen.push_back(now ? now->objectName() : QStringLiteral("(none)"));
    });
    for (size_t i = 0; i < c.stops.size(); ++i) w.Key(Qt::Key_Tab);
    QObject::disconnect(connection);
    std::vector<QString> wanted;
    for (const char* stop : c.stops) wanted.push_back(QString::fromLatin1(stop));
    EXPECT_EQ(seen, wanted) << which;
  }
}

TEST(ScreenReader, TheConfirmationIsANotificationReadOutAsThePageShows) {
  Window w;
  w.CreateLetter();
  ASSERT_EQ(w.Page(), 1);
  QWidget* success = w.Get("lSuccess");
  EXPECT_EQ(Accessible(success)->role(), QAccessible::Notification);
  EXPECT_EQ(Heard(success, QAccessible::Name), QStringLiteral("Cover letter successfully created!"));
  EXPECT_TRUE(Accessible(success)->state().invisible == false);
}

struct LeaveCase {
  const char* keys;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* focus;
  const char* text;
};

TEST(Keyboard, CtrlTabLeavesTheLetterTextWhereTabTypesATab) {
  const LeaveCase cases[] = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier, "Memo", "\t"},
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, "chWord", ""},
      // Shift+Tab comes as Backtab, with or without Shift still held, as
      // platforms differ.
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "dtpDate", ""},
      {"Ctrl+Shift+Tab (as Tab)", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, "dtpDate", ""},
      {"Ctrl+Backtab", Qt::Key_Backtab, Qt::ControlModifier, "dtpDate", ""},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "dtpDate", ""},
  };
  for (const LeaveCase& c : cases) {
    Window w;
    auto* memo = w.Get<QPlainTextEdit>("Memo");
    memo->setFocus(Qt::TabFocusReason);
    w.Key(c.key, c.modifiers);
    EXPECT_EQ(w.FocusName(), QString::fromLatin1(c.focus)) << c.keys;
    EXPECT_EQ(memo->toPlainText(), QString::fromLatin1(c.text)) << c.keys;
  }
}

}  // namespace
