#pragma once
// The program's plain message box: one text, the caption "Scrivona", one OK
// button, modal. Letter production reports its failures through it, and
// asks through it what only the user can decide.

#include <QString>

namespace letter {

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  // Returns when the user has closed the box.
  virtual void Show(const QString& text) = 0;
  // A question with two answers, `yes` and `no` (the default); true when the
  // user chose `yes`.
  virtual bool Ask(const QString& text, const QString& yes, const QString& no) = 0;
};

}  // namespace letter
