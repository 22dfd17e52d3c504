#include "Controls.h"

#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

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

}  // namespace app
