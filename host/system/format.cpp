#include "platform/format.h"

#include <algorithm>
#include <cstdarg>

#include "host/system/wide_format.h"

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  // Kept from call to call: the display formats its lines at every paint.
  static std::u16string text;
  host::FormatWideInto(format, arguments, &text);
  va_end(arguments);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return static_cast<int>(text.size());
}
