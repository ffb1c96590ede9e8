#include "host/system/wide_format.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace host {

namespace {

// One conversion as written between '%' and its letter.
struct ConversionSpec {
  std::string flags;
  int width = -1;
  int precision = -1;
  char16_t letter = 0;
};

bool IsFlag(char16_t unit) {
  return unit == u'-' || unit == u'+' || unit == u' ' || unit == u'0' || unit == u'#';
}

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// Widths and precisions beyond any buffer of the program are cut, so that a
// wild format cannot overflow the count.
constexpr int kLargestWidth = 4096;

int ReadNumber(LPCWSTR& cursor) {
  int number = 0;
  while (IsDigit(*cursor)) number = std::min(number * 10 + (*cursor++ - u'0'), kLargestWidth);
  return number;
}

// Reads the conversion that starts after a '%'; leaves `cursor` after it.
ConversionSpec ReadSpec(LPCWSTR& cursor) {
  ConversionSpec conversion;
  while (IsFlag(*cursor)) conversion.flags += static_cast<char>(*cursor++);
  if (IsDigit(*cursor)) conversion.width = ReadNumber(cursor);
  if (*cursor == u'.') {
    ++cursor;
    conversion.precision = ReadNumber(cursor);
  }
  conversion.letter = *cursor;
  if (*cursor != 0) ++cursor;
  return conversion;
}

// The C library formats numbers, so that digits and rounding are its own.
template <typename Value>
std::u16string FormatNumber(const ConversionSpec& conversion, Value value) {
  std::string narrow = "%" + conversion.flags;
  if (conversion.width >= 0) narrow += std::to_string(conversion.width);
  if (conversion.precision >= 0) narrow += "." + std::to_string(conversion.precision);
  narrow += static_cast<char>(conversion.letter);
  const int length = std::snprintf(nullptr, 0, narrow.c_str(), value);
  std::string digits(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(digits.data(), digits.size(), narrow.c_str(), value);
  digits.resize(static_cast<std::size_t>(length));
  return std::u16string(digits.begin(), digits.end());
}

std::u16string Pad(const ConversionSpec& conversion, std::u16string text) {
  if (conversion.width < 0 || text.size() >= static_cast<std::size_t>(conversion.width))
    return text;
  const std::u16string blanks(static_cast<std::size_t>(conversion.width) - text.size(), u' ');
  const bool leftAligned = conversion.flags.find('-') != std::string::npos;
  return leftAligned ? text + blanks : blanks + text;
}

std::u16string FormatString(const ConversionSpec& conversion, LPCWSTR text) {
  std::u16string_view value = text ? std::u16string_view(text) : std::u16string_view(u"(null)");
  if (conversion.precision >= 0)
    value = value.substr(0, static_cast<std::size_t>(conversion.precision));
  return Pad(conversion, std::u16string(value));
}

// Takes the list by pointer so that every conversion advances the same list.
std::u16string Convert(const ConversionSpec& conversion, std::va_list* arguments) {
  switch (conversion.letter) {
    case u'd':
      return FormatNumber(conversion, va_arg(*arguments, int));
    case u'u':
      return FormatNumber(conversion, va_arg(*arguments, unsigned int));
    case u'f':
      return FormatNumber(conversion, va_arg(*arguments, double));
    case u's':
      return FormatString(conversion, va_arg(*arguments, LPCWSTR));
    default:
      return {};
  }
}

bool IsKnownLetter(char16_t letter) {
  return std::u16string_view(u"dufs").find(letter) != std::u16string_view::npos;
}

}  // namespace

std::u16string FormatWide(LPCWSTR format, std::va_list arguments) {
  std::va_list remaining;
  va_copy(remaining, arguments);
  std::u16string out;
  LPCWSTR cursor = format;
  while (*cursor != 0) {
    if (*cursor != u'%') {
      out += *cursor++;
      continue;
    }
    LPCWSTR start = cursor++;
    if (*cursor == u'%') {
      out += u'%';
      ++cursor;
      continue;
    }
    const ConversionSpec conversion = ReadSpec(cursor);
    if (!IsKnownLetter(conversion.letter)) {
      out.append(start, cursor);
      continue;
    }
    out += Convert(conversion, &remaining);
  }
  va_end(remaining);
  return out;
}

}  // namespace host
