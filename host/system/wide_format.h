// The one formatting engine behind wsprintfW and the file writer.
//
// Conversions: %d (int), %u (unsigned int), %s (a wide string; null shows
// as "(null)"), %f (a double; %.2f rounds exactly like C's printf) and %%;
// each may carry the flags "-+ 0#", a width and a precision. An unknown
// conversion is copied as it stands and takes no argument.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/types.h"

namespace host {

// Reads the arguments that the format asks for from a copy of `arguments`,
// and writes the text into `text`, which it empties first. Nothing else is
// taken from the heap: a string kept from call to call formats without
// allocating once it has room for the longest text.
void FormatWideInto(LPCWSTR format, std::va_list arguments, std::u16string* text);

}  // namespace host
