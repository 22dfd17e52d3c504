#include "Controls.h"

#include <QEvent>
#include <QFocusEvent>

namespace app {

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
