#include "wordauto/Variant.h"

#include "wordauto/WordError.h"

namespace wordauto {

namespace {
template <typename T>
const T& Get(const auto& value, const char* kind) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  throw WordError(QStringLiteral("Type mismatch: a %1 was expected").arg(QLatin1String(kind)));
}
}  // namespace

std::int32_t Variant::ToInt() const { return Get<std::int32_t>(value_, "32-bit integer"); }
float Variant::ToFloat() const { return Get<float>(value_, "single-precision float"); }
bool Variant::ToBool() const { return Get<bool>(value_, "Boolean"); }
QString Variant::ToText() const { return Get<QString>(value_, "text"); }

QString Variant::Describe() const {
  if (IsEmpty()) return QStringLiteral("Empty");
  if (IsInt()) return QString::number(ToInt());
  if (IsFloat()) return QString::number(ToFloat()) + u'f';
  if (IsBool()) return ToBool() ? QStringLiteral("true") : QStringLiteral("false");
  return u'"' + ToText() + u'"';
}

}  // namespace wordauto
