#pragma once
// The Word layer's interfaces, as every file of the engine includes them.
//
// The engine is compiled with hidden visibility, so that the module exports
// its entry point and nothing else of its own. WordError and the interfaces
// are the exception, and are declared with default visibility: the program
// holds the module's objects by these interfaces and catches the WordError a
// call into the module throws, so the type info of WordError and of each
// interface must be that of one and the same type on both sides of the
// module's boundary, not a copy private to the module. (Their inline
// functions stay hidden: -fvisibility-inlines-hidden.)
//
// Variant is included first, and so stays hidden: no type info of it
// crosses the boundary, and each file's copy of EmptyParam is the module's
// own.

#include "wordauto/Variant.h"

#pragma GCC visibility push(default)
#include "wordauto/WordError.h"
#include "wordauto/WordObjects.h"
#pragma GCC visibility pop
