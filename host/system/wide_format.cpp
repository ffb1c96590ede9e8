#include "host/system/wide_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace host {

namespace {

// One conversion as written between '%' and its letter; each flag is kept
// once, as repeating it changes nothing.
struct ConversionSpec {
  char flags[8] = {};
  int width = -1;
  int precision = -1;
  char16_t letter = 0;

  bool HasFlag(char flag) const { return std::strchr(flags, flag) != nullptr; }
  void AddFlag(char flag) {
    const std::size_t length = std::strlen(flags);
    if (!HasFlag(flag) && length + 1 < sizeof flags) flags[length] = flag;
  }
};

bool IsFlag(char16_t unit) {
  return unit == u'-' || unit == u'+' || unit == u' ' || unit == u'0' || unit == u'#';
}

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// Widths and precisions beyond any buffer of the program are cut, so that a
// wild format cannot overflow the count.
constexpr int kLargestWidth = 4096;
// The longest number: a double's 309 integer digits, its sign and point,
// and the largest precision or width.
constexpr std::size_t kLongestNumber = kLargestWidth + 320;

int ReadNumber(LPCWSTR& cursor) {
  int number = 0;
  while (IsDigit(*cursor)) number = std::min(number * 10 + (*cursor++ - u'0'), kLargestWidth);
  return number;
}

// Reads the conversion that starts after a '%'; leaves `cursor` after it.
ConversionSpec ReadSpec(LPCWSTR& cursor) {
  ConversionSpec conversion;
  while (IsFlag(*cursor)) conversion.AddFlag(static_cast<char>(*cursor++));
  if (IsDigit(*cursor)) conversion.width = ReadNumber(cursor);
  if (*cursor == u'.') {
    ++cursor;
    conversion.precision = ReadNumber(cursor);
  }
  conversion.letter = *cursor;
  if (*cursor != 0) ++cursor;
  return conversion;
}

void AppendDecimal(int number, char*& cursor) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  while (count > 0) *cursor++ = digits[--count];
}

// The conversion as the C library writes it: "%", flags, width, precision.
void NarrowSpec(const ConversionSpec& conversion, char (&narrow)[32]) {
  char* cursor = narrow;
  *cursor++ = '%';
  for (const char* flag = conversion.flags; *flag != 0; ++flag) *cursor++ = *flag;
  if (conversion.width >= 0) AppendDecimal(conversion.width, cursor);
  if (conversion.precision >= 0) {
    *cursor++ = '.';
    AppendDecimal(conversion.precision, cursor);
  }
  *cursor++ = static_cast<char>(conversion.letter);
  *cursor = 0;
}

// The C library formats numbers, so that digits and rounding are its own.
template <typename Value>
void AppendNumber(const ConversionSpec& conversion, Value value, std::u16string* out) {
  char narrow[32];
  NarrowSpec(conversion, narrow);
  char digits[kLongestNumber + 1];
  const int length = std::snprintf(digits, sizeof digits, narrow, value);
  if (length <= 0) return;
  const std::size_t written = std::min(static_cast<std::size_t>(length), kLongestNumber);
  // Unit by unit: appending the narrow range at once would widen it into a
  // temporary string first, which takes the heap for ten digits and more.
  for (std::size_t index = 0; index < written; ++index) {
    out->push_back(static_cast<char16_t>(static_cast<unsigned char>(digits[index])));
  }
}

void AppendString(const ConversionSpec& conversion, LPCWSTR text, std::u16string* out) {
  std::u16string_view value = text ? std::u16string_view(text) : std::u16string_view(u"(null)");
  if (conversion.precision >= 0)
    value = value.substr(0, static_cast<std::size_t>(conversion.precision));
  const std::size_t width = conversion.width < 0 ? 0 : static_cast<std::size_t>(conversion.width);
  const std::size_t blanks = width > value.size() ? width - value.size() : 0;
  const bool leftAligned = conversion.HasFlag('-');
  if (!leftAligned) out->append(blanks, u' ');
  out->append(value);
  if (leftAligned) out->append(blanks, u' ');
}

// Takes the list by pointer so that every conversion advances the same list.
void AppendConversion(const ConversionSpec& conversion, std::va_list* arguments,
                      std::u16string* out) {
  switch (conversion.letter) {
    case u'd':
      return AppendNumber(conversion, va_arg(*arguments, int), out);
    case u'u':
      return AppendNumber(conversion, va_arg(*arguments, unsigned int), out);
    case u'f':
      return AppendNumber(conversion, va_arg(*arguments, double), out);
    case u's':
      return AppendString(conversion, va_arg(*arguments, LPCWSTR), out);
    default:
      return;
  }
}

bool IsKnownLetter(char16_t letter) {
  return std::u16string_view(u"dufs").find(letter) != std::u16string_view::npos;
}

}  // namespace

void FormatWideInto(LPCWSTR format, std::va_list arguments, std::u16string* out) {
  std::va_list remaining;
  va_copy(remaining, arguments);
  out->clear();
  LPCWSTR cursor = format;
  while (*cursor != 0) {
    if (*cursor != u'%') {
      out->push_back(*cursor++);
      continue;
    }
    LPCWSTR start = cursor++;
    if (*cursor == u'%') {
      out->push_back(u'%');
      ++cursor;
      continue;
    }
    const ConversionSpec conversion = ReadSpec(cursor);
    if (!IsKnownLetter(conversion.letter)) {
      out->append(start, cursor);
      continue;
    }
    AppendConversion(conversion, &remaining, out);
  }
  va_end(remaining);
}

}  // namespace host
