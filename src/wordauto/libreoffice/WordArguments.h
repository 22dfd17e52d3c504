#pragma once
// The checks of Word's arguments that every operation shares: what this
// layer offers of an operation's optional arguments, and what it refuses.

#include "wordauto/libreoffice/WordLayer.h"

#include <initializer_list>
#include <utility>

namespace lo {

// Throws WordError naming the first argument given of those this layer does
// not offer.
void RequireOmitted(std::initializer_list<std::pair<const char*, const wordauto::Variant*>> arguments,
                    const char* operation);

// SaveChanges omitted or wdDoNotSaveChanges.
bool IsDoNotSave(const wordauto::Variant& saveChanges);

// A position argument of Document.Range: `omitted` when it is omitted; throws
// WordError when it is no integer.
int Position(const wordauto::Variant& v, int omitted, const char* name);

}  // namespace lo
