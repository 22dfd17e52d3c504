#pragma once
// The program's plain message box: one text, the caption "Scrivona", one OK
// button, modal. Letter production reports its failures through it.

#include <QString>

namespace letter {

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  // Returns when the user has closed the box.
  virtual void Show(const QString& text) = 0;
};

}  // namespace letter
