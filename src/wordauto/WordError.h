#pragma once
// A failed Word operation. It carries the word processor's own text where
// there is one; callers show their own message instead.

#include <QString>

#include <stdexcept>

namespace wordauto {

class WordError : public std::runtime_error {
 public:
  explicit WordError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& Text() const { return text_; }

 private:
  QString text_;
};

}  // namespace wordauto
