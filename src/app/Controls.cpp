#include "app/Controls.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

#include <chrono>

namespace app {

namespace {

// Whether a key pastes into a line edit while the clipboard it reads has no
// text: the line edit would replace its selection with nothing. (A middle
// click needs no such care: the line edit drops its selection first.)
bool PastesNothing(const QKeyEvent* event) {
  if (!event->matches(QKeySequence::Paste)) return false;
  // Ctrl+Shift+Insert reads the selection, as QLineEdit has it.
  const bool selection = event->key() == Qt::Key_Insert &&
                         event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
  return QGuiApplication::clipboard()
      ->text(selection ? QClipboard::Selection : QClipboard::Clipboard)
      .isEmpty();
}

// An offset this much larger than the least one means that the window
// system's clock started again (X's wraps after 49.7 days): no event waits
// that long in a queue.
constexpr qint64 kClockRestart = 24 * 60 * 60 * 1000;

qint64 SteadyClock() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

HintEdit::HintEdit(QWidget* parent) : QLineEdit(parent) {}

void HintEdit::setHint(const QString& hint) {
  hint_ = hint;
  setPlaceholderText(hasFocus() ? QString() : hint_);
}

void HintEdit::focusInEvent(QFocusEvent* event) {
  setPlaceholderText(QString());
  QLineEdit::focusInEvent(event);
}

void HintEdit::focusOutEvent(QFocusEvent* event) {
  setPlaceholderText(hint_);
  QLineEdit::focusOutEvent(event);
}

void HintEdit::keyPressEvent(QKeyEvent* event) {
  if (PastesNothing(event))
    event->accept();
  else
    QLineEdit::keyPressEvent(event);
}

PlainTextEditor::PlainTextEditor(QWidget* parent) : QPlainTextEdit(parent) {}

void PlainTextEditor::insertFromMimeData(const QMimeData* source) {
  // Qt's own test of what a drop may bring, text that is not empty; a paste
  // does not ask it.
  if (!source || !canInsertFromMimeData(source)) return;
  // Only the text: Qt would read data whose first format is Markdown as
  // Markdown.
  QMimeData text;
  text.setText(source->text());
  QPlainTextEdit::insertFromMimeData(&text);
}

FocusPanel::FocusPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::TabFocus);
}

void FocusPanel::focusInEvent(QFocusEvent* event) {
  QFrame::focusInEvent(event);
  emit entered(event->reason());
}

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {}

bool DatePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

void DatePicker::keyPressEvent(QKeyEvent* event) {
  if (PastesNothing(event))
    event->accept();
  else
    QDateEdit::keyPressEvent(event);
}

PageControl::PageControl(QWidget* parent) : QStackedWidget(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  SetInset(inset_);
}

void PageControl::SetInset(int inset) {
  inset_ = inset;
  // A frame keeps its width as the contents margins: the inset replaces it.
  setContentsMargins(inset, inset, inset, inset);
}

void PageControl::changeEvent(QEvent* event) {
  QStackedWidget::changeEvent(event);
  // A new style sets the frame's own width again.
  if (event->type() == QEvent::StyleChange) SetInset(inset_);
}

TypeAheadGuard::TypeAheadGuard(Clock clock, QObject* parent)
    : QObject(parent), clock_(clock ? std::move(clock) : Clock(SteadyClock)) {
  QCoreApplication::instance()->installEventFilter(this);
}

TypeAheadGuard::~TypeAheadGuard() {
  if (QCoreApplication* application = QCoreApplication::instance())
    application->removeEventFilter(this);
}

void TypeAheadGuard::Guard(QWidget* widget) {
  guarded_.insert(widget);
  connect(widget, &QObject::destroyed, this, [this](QObject* gone) { guarded_.remove(gone); });
}

void TypeAheadGuard::Mark() { markedAt_ = clock_(); }

bool TypeAheadGuard::eventFilter(QObject* watched, QEvent* event) {
  if (!event->isInputEvent()) return false;
  const auto stamp = static_cast<qint64>(static_cast<QInputEvent*>(event)->timestamp());
  if (stamp == 0) return false;
  const qint64 offset = clock_() - stamp;
  if (!offset_ || offset < *offset_ || offset - *offset_ > kClockRestart) offset_ = offset;

  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // A key held down repeats itself: the repeats count from its press.
  qint64 typed = stamp;
  if (key->isAutoRepeat())
    typed = downSince_.value(key->key(), stamp);
  else if (event->type() == QEvent::KeyPress)
    downSince_.insert(key->key(), stamp);
  else
    downSince_.remove(key->key());
  if (!markedAt_ || !guarded_.contains(watched) || typed + *offset_ >= *markedAt_) return false;
  event->accept();
  return true;
}

}  // namespace app
