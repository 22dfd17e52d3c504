// What reaches the window's controls: from the clipboard, from a drop, and
// keys that the user typed ahead while a letter was made.

#include "WindowFixture.h"

#include <QClipboard>
#include <QDateEdit>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>
#include <optional>
#include <string>

namespace {

using apptest::Window;

// Data on the clipboard, as other programs leave it.
QMimeData* Nothing() { return new QMimeData; }  // what an ended program's clipboard gives
QMimeData* EmptyText() {
  auto* data = new QMimeData;
  data->setText(QString());
  return data;
}
QMimeData* Image() {
  auto* data = new QMimeData;
  data->setImageData(QImage(4, 4, QImage::Format_RGB32));
  return data;
}
QMimeData* Text(const QString& text) {
  auto* data = new QMimeData;
  data->setText(text);
  return data;
}
QMimeData* HtmlAndText() {
  auto* data = new QMimeData;
  data->setHtml(QStringLiteral("<b>Dear</b> <i>Sir</i>"));
  data->setText(QStringLiteral("Dear Sir"));
  return data;
}
QMimeData* HtmlOnly() {
  auto* data = new QMimeData;
  data->setHtml(QStringLiteral("<b>Dear</b> Sir"));
  return data;
}
QMimeData* MarkdownFirst() {
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/markdown"), QByteArrayLiteral("**Dear** Sir"));
  data->setText(QStringLiteral("**Dear** Sir"));
  return data;
}

// Puts the data on the clipboard, and a copy on the selection where the
// platform has one.
void ToClipboard(const std::function<QMimeData*()>& make) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setMimeData(make(), QClipboard::Clipboard);
  if (clipboard->supportsSelection()) clipboard->setMimeData(make(), QClipboard::Selection);
}

// Whether any run of the text has a format of its own: bold, italic, a link.
bool Formatted(const QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.hasProperty(QTextFormat::FontWeight) || format.hasProperty(QTextFormat::FontItalic) ||
          format.isAnchor())
        return true;
    }
  return false;
}

// A text control of the window: where its keys and clicks go, its text, and
// how it is filled in and focused with some of its text selected.
struct Control {
  const char* name;
  QWidget* keys;
  QWidget* mouse;
  std::function<QString()> text;
  std::function<void()> fill;
};

std::vector<Control> TextControls(Window& w) {
  std::vector<Control> controls;
  auto* memo = w.Get<QPlainTextEdit>("Memo");
  controls.push_back({"Memo", memo, memo->viewport(), [memo] { return memo->toPlainText(); },
                      [memo] {
                        memo->setPlainText(QStringLiteral("Dear Sir"));
                        memo->setFocus(Qt::TabFocusReason);
                        memo->selectAll();
                      }});
  for (const char* name : {"eName", "eAddress", "eTelephone", "eEmployerName", "eBusinessName", "eBusinessAddress",
                           "eBusinessTelephone"}) {
    auto* field = w.Get<QLineEdit>(name);
    controls.push_back({name, field, field, [field] { return field->text(); },
                        [field, name] {
                          field->setText(QStringLiteral("x ") + QLatin1String(name));
                          field->setFocus(Qt::TabFocusReason);
                          field->selectAll();
                        }});
  }
  // Leaving the date editor mends its text; Tab selects the date's first part.
  auto* date = w.Get<QDateEdit>("dtpDate");
  auto* dateText = date->findChild<QLineEdit*>();
  controls.push_back({"dtpDate", date, dateText,
                      [date, dateText] { return dateText->text() + u'|' + date->date().toString(Qt::ISODate); },
                      [date] {
                        date->clearFocus();
                        date->setDate(QDate(2024, 2, 29));
                        date->setFocus(Qt::TabFocusReason);
                      }});
  return controls;
}

TEST(Paste, NoTextOnTheClipboardChangesNoControl) {
  Window w;
  const struct {
    const char* name;
    std::function<QMimeData*()> data;
  } clipboards[] = {{"nothing", Nothing}, {"empty text", EmptyText}, {"an image", Image}};
  const struct {
    const char* name;
    std::function<void(const Control&)> paste;
  } ways[] = {
      {"Ctrl+V", [](const Control& c) { QTest::keyClick(c.keys, Qt::Key_V, Qt::ControlModifier); }},
      {"Shift+Insert", [](const Control& c) { QTest::keyClick(c.keys, Qt::Key_Insert, Qt::ShiftModifier); }},
      {"middle click", [](const Control& c) { QTest::mouseClick(c.mouse, Qt::MiddleButton); }},
  };
  for (const Control& control : TextControls(w))
    for (const auto& clipboard : clipboards)
      for (const auto& way : ways) {
        SCOPED_TRACE(std::string(way.name) + " with " + clipboard.name + " into " + control.name);
        control.fill();
        const QString before = control.text();
        ASSERT_FALSE(before.isEmpty());
        ToClipboard(clipboard.data);
        way.paste(control);
        EXPECT_EQ(control.text(), before);
      }
  EXPECT_EQ(w.Page(), 0);
  EXPECT_TRUE(w.window->isVisible());
}

TEST(Paste, AFieldTakesTextOfAnyLength) {
  Window w;
  // Longer than a line edit keeps unless told otherwise (32,767).
  QString text;
  for (int i = 0; text.size() < 100'000; ++i) text += QStringLiteral("%1 Long Street, ").arg(i);
  ToClipboard([&text] {
    auto* data = new QMimeData;
    data->setText(text);
    return data;
  });
  const std::vector<std::pair<const char*, QString (app::TFMain::*)() const>> fields = {
      {"eName", &app::TFMain::Name},
      {"eAddress", &app::TFMain::Address},
      {"eTelephone", &app::TFMain::Telephone},
      {"eEmployerName", &app::TFMain::EmployerName},
      {"eBusinessName", &app::TFMain::BusinessName},
      {"eBusinessAddress", &app::TFMain::BusinessAddress},
      {"eBusinessTelephone", &app::TFMain::BusinessTelephone},
  };
  for (const auto& [name, read] : fields) {
    QWidget* field = w.Get(name);
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // What the letter is made from is all of it.
    EXPECT_EQ(((*w.window).*read)(), text) << name;
  }
}

TEST(Paste, TextArrivesAsPlainText) {
  const struct {
    const char* name;
    std::function<QMimeData*()> data;
    const char16_t* memo;  // after "Hello, "
  } cases[] = {
      {"plain text", [] { return Text(QStringLiteral("Dear Sir,\nthank you")); }, u"Hello, Dear Sir,\nthank you"},
      {"HTML with its text", HtmlAndText, u"Hello, Dear Sir"},
      {"Markdown with its text", MarkdownFirst, u"Hello, **Dear** Sir"},
      {"HTML without text", HtmlOnly, u"Hello, "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    auto* memo = w.Get<QPlainTextEdit>("Memo");
    memo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(memo, QStringLiteral("Hello, "));
    ToClipboard(c.data);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf16(c.memo));
    EXPECT_FALSE(Formatted(*memo->document()));
  }

  // A field takes the text in place of its selection.
  Window w;
  auto* name = w.Get<QLineEdit>("eName");
  w.Type("eName", QStringLiteral("Mr Smith"));
  name->setSelection(3, 5);
  ToClipboard(HtmlAndText);
  w.Key(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(name->text(), QStringLiteral("Mr Dear Sir"));
}

// Drags `data` over the letter text and drops it in the middle; whether the
// drop was taken.
bool DropIntoTheLetterText(Window& w, QMimeData* data) {
  const bool taken = apptest::DragAndDrop(w.Get<QPlainTextEdit>("Memo")->viewport(), *data);
  delete data;
  return taken;
}

TEST(Drop, TheLetterTextTakesOnlyText) {
  const struct {
    const char* name;
    std::function<QMimeData*()> data;
    bool taken;
    const char16_t* memo;
  } cases[] = {
      {"nothing", Nothing, false, u"Dear Sir"},
      {"an image", Image, false, u"Dear Sir"},
      {"plain text", [] { return Text(QStringLiteral(" or Madam")); }, true, u"Dear Sir or Madam"},
      {"HTML with its text", HtmlAndText, true, u"Dear SirDear Sir"},
      {"Markdown with its text", MarkdownFirst, true, u"Dear Sir**Dear** Sir"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    auto* memo = w.Get<QPlainTextEdit>("Memo");
    memo->setPlainText(QStringLiteral("Dear Sir"));
    EXPECT_EQ(DropIntoTheLetterText(w, c.data()), c.taken);
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf16(c.memo));
    EXPECT_FALSE(Formatted(*memo->document()));
  }
}

// The window system's clock in these tests: its own origin, and it wraps
// (2^32 ms, as X's does) at 13,700 ms of the program's clock.
quint64 Stamp(qint64 programTime) {
  constexpr qint64 kWrap = qint64(1) << 32;
  return quint64((programTime - 13'700 + kWrap) % kWrap);
}

// A key event typed at `typedAt` on the program's clock (without it, of no
// timestamp), delivered to the focus now; none once the window has closed.
void KeyEvent(QEvent::Type type, Qt::Key key, std::optional<qint64> typedAt, bool autoRepeat = false) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  // A letter's key types the small letter.
  const QString text = key < 0x80 ? QString(QChar(key).toLower()) : QString();
  QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
  event.setTimestamp(typedAt ? Stamp(*typedAt) : 0);
  QApplication::sendEvent(focus, &event);
}

void KeyTyped(Qt::Key key, std::optional<qint64> typedAt) {
  KeyEvent(QEvent::KeyPress, key, typedAt);
  KeyEvent(QEvent::KeyRelease, key, typedAt);
}

// A key on a button of the confirmation page: when it was typed and when it
// arrives, on the program's clock. The letter's save ran from 11,000 to
// 13,000, when the page was shown.
struct TypedAheadCase {
  const char* button;
  Qt::Key key;
  std::optional<qint64> typedAt;
  qint64 arrives;
  bool presses;
  // A repeat of the Enter that pressed Create and is still held down.
  bool repeat = false;
};

TEST(TypeAhead, KeysTypedBeforeTheConfirmationPageDoNotPressItsButtons) {
  const TypedAheadCase cases[] = {
      // Typed while the letter was saved.
      {"bCreateNew", Qt::Key_Return, 12'000, 13'000, false},
      {"bCreateNew", Qt::Key_Space, 12'000, 13'000, false},
      {"bEdit", Qt::Key_Enter, 12'999, 13'000, false},
      {"bQuit", Qt::Key_Return, 11'500, 13'000, false},
      // Typed once the page was shown.
      {"bCreateNew", Qt::Key_Return, 13'000, 13'000, true},
      {"bCreateNew", Qt::Key_Return, 13'200, 15'000, true},
      {"bEdit", Qt::Key_Space, 13'500, 13'500, true},
      {"bQuit", Qt::Key_Return, 13'500, 13'500, true},
      // After the window system's clock wrapped.
      {"bCreateNew", Qt::Key_Return, 14'000, 14'000, true},
      // The Enter on Create held down: its repeats on the page.
      {"bCreateNew", Qt::Key_Return, 13'500, 13'500, false, true},
      // Made by a program: no timestamp.
      {"bCreateNew", Qt::Key_Return, std::nullopt, 13'000, true},
  };
  for (const TypedAheadCase& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + QKeySequence(c.key).toString().toStdString() + " typed at " +
                 (c.typedAt ? std::to_string(*c.typedAt) : std::string("(no time)")) + ", arriving at " +
                 std::to_string(c.arrives) + (c.repeat ? ", a repeat" : ""));
    Window w;
    // The user types into the name field: the first key, typed as the window
    // came up, arrives late, the second at once.
    w.Get("eName")->setFocus(Qt::TabFocusReason);
    w.now = 10'000;
    KeyTyped(Qt::Key_J, 9'000);
    KeyTyped(Qt::Key_A, 10'000);
    w.Type("eBusinessName", QStringLiteral("Acme"));
    w.Get<QPlainTextEdit>("Memo")->setPlainText(QStringLiteral("Dear Sir"));
    ASSERT_EQ(w.Get<QLineEdit>("eName")->text(), QStringLiteral("ja"));

    // Enter on Create; the save takes two seconds.
    w.dialog.answers = {{QStringLiteral("/tmp/scrivona-window-test/letter.docx"), [&w] { w.now = 13'000; }}};
    w.Get("bCreate")->setFocus(Qt::TabFocusReason);
    w.now = 11'000;
    if (c.repeat) KeyEvent(QEvent::KeyPress, Qt::Key_Return, 11'000);
    else KeyTyped(Qt::Key_Return, 11'000);
    ASSERT_EQ(w.Page(), 1);

    w.Get(c.button)->setFocus(Qt::TabFocusReason);
    w.now = c.arrives;
    if (c.repeat) {
      // X repeats a key as a release and a press, both marked as repeats.
      KeyEvent(QEvent::KeyRelease, c.key, c.typedAt, true);
      KeyEvent(QEvent::KeyPress, c.key, c.typedAt, true);
      KeyEvent(QEvent::KeyRelease, c.key, c.typedAt);
    } else {
      KeyTyped(c.key, c.typedAt);
    }

    const bool emptied = c.presses && c.button == std::string("bCreateNew");
    const bool closed = c.presses && c.button == std::string("bQuit");
    EXPECT_EQ(w.window->isVisible(), !closed);
    if (!closed) {
      EXPECT_EQ(w.Page(), c.presses ? 0 : 1);
    }
    EXPECT_EQ(w.Get<QLineEdit>("eName")->text(), emptied ? QString() : QStringLiteral("ja"));
    EXPECT_EQ(w.Get<QLineEdit>("eBusinessName")->text(), emptied ? QString() : QStringLiteral("Acme"));
    EXPECT_EQ(w.Get<QPlainTextEdit>("Memo")->toPlainText(), emptied ? QString() : QStringLiteral("Dear Sir"));
    EXPECT_EQ(w.record->DocumentCount(), 1);
  }
}

}  // namespace
