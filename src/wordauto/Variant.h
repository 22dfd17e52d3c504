#pragma once
// The values that pass into Word's operations: a text, a 32-bit integer, a
// single-precision float, a Boolean, or nothing at all (an omitted optional
// argument, `EmptyParam`).

#include <QString>

#include <cstdint>
#include <variant>

namespace wordauto {

struct Omitted {
  friend bool operator==(Omitted, Omitted) { return true; }
};

class Variant {
 public:
  Variant() = default;  // omitted
  Variant(Omitted) {}
  Variant(std::int32_t v) : value_(v) {}
  Variant(float v) : value_(v) {}
  Variant(bool v) : value_(v) {}
  Variant(const QString& v) : value_(v) {}
  Variant(const char*) = delete;  // would otherwise become a Boolean

  bool IsEmpty() const { return std::holds_alternative<Omitted>(value_); }
  bool IsInt() const { return std::holds_alternative<std::int32_t>(value_); }
  bool IsFloat() const { return std::holds_alternative<float>(value_); }
  bool IsBool() const { return std::holds_alternative<bool>(value_); }
  bool IsText() const { return std::holds_alternative<QString>(value_); }

  // Each accessor throws WordError when the value is of another kind.
  std::int32_t ToInt() const;
  float ToFloat() const;
  bool ToBool() const;
  QString ToText() const;

  // "Empty", "17", "12.5f", "true", "\"text\"": for messages and test output.
  QString Describe() const;

  friend bool operator==(const Variant&, const Variant&) = default;

 private:
  std::variant<Omitted, std::int32_t, float, bool, QString> value_;
};

// An omitted optional argument.
inline const Variant EmptyParam{};

}  // namespace wordauto
