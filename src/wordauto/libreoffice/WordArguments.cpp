/*
 * Shared checks on Word arguments. They refuse any optional argument that this layer does not
 * offer, read SaveChanges as "do not save", and read the positions for Document.Range. Every
 * refusal is a WordError that names the operation and the argument.
 */
#include "wordauto/libreoffice/WordArguments.h"

namespace lo {

using wordauto::Variant;
using wordauto::WordError;

void RequireOmitted(std::initializer_list<std::pair<const char*, const Variant*>> arguments, const char* operation) {
  for (const auto& [name, value] : arguments) {
    // Arguments are checked in list order, and only the first one given is reported.
    if (!value->IsEmpty())
      throw WordError(QStringLiteral("%1: the argument %2 (%3) is not offered")
                          .arg(QLatin1String(operation), QLatin1String(name), value->Describe()));
  }
}

bool IsDoNotSave(const Variant& v) { return v.IsEmpty() || (v.IsInt() && v.ToInt() == wordauto::wdDoNotSaveChanges); }

// For example, an omitted Start gives `omitted` and 5 gives 5. A string throws, and its
// description appears in the message.
int Position(const Variant& v, int omitted, const char* name) {
  if (v.IsEmpty()) return omitted;
  if (v.IsInt()) return v.ToInt();
  throw WordError(
      QStringLiteral("Document.Range: %1 must be a position, not %2").arg(QLatin1String(name), v.Describe()));
}

}  // namespace lo
