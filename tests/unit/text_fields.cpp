// Reading the decimal numbers and the fields of the texts that the host reads.
#include "host/system/text_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct DecimalCase {
  const char* text;
  // Both ends belong to the range: "10" is accepted in 0 to 10, and "11" is not.
  long long lowest;
  long long highest;
  std::optional<long long> number;  // none: rejected
};

// Leading zeros are allowed and do not mean octal, so "0240" is 240. A minus is accepted only
// where the range reaches below zero, which is why "-0" is rejected in 0 to 10 although its value
// would fit; a plus is rejected in either range. The longest numbers must be rejected and not cut
// to the largest value: 9223372036854775808 cut that way would pass the range check.
TEST(ParseDecimal, ReadsOnlyTextsThatSpellANumberInRange) {
  const DecimalCase cases[] = {
      {"0", 0, 10, 0},
      {"10", 0, 10, 10},
      {"7", 1, 8, 7},
      {"007", 0, 10, 7},
      {"0240", 1, 4096, 240},
      {"11", 0, 10, std::nullopt},
      {"0", 1, 8, std::nullopt},
      {"", 0, 10, std::nullopt},
      {" 5", 0, 10, std::nullopt},
      {"5 ", 0, 10, std::nullopt},
      {"5\n", 0, 10, std::nullopt},
      {"+5", 0, 10, std::nullopt},
      {"+5", -10, 10, std::nullopt},
      {"-5", 0, 10, std::nullopt},
      {"-0", 0, 10, std::nullopt},
      {"-5", -10, 10, -5},
      {"-11", -10, 10, std::nullopt},
      {"-", -10, 10, std::nullopt},
      {"--5", -10, 10, std::nullopt},
      {"5x", 0, 10, std::nullopt},
      {"x5", 0, 10, std::nullopt},
      {"1.5", 0, 10, std::nullopt},
      {"0x10", 0, 100, std::nullopt},
      {"1e3", 0, 10000, std::nullopt},
      {"\xd9\xa3", 0, 10, std::nullopt},  // ARABIC-INDIC DIGIT THREE
      {"9223372036854775807", 0, std::numeric_limits<long long>::max(),
       std::numeric_limits<long long>::max()},
      {"9223372036854775808", 0, std::numeric_limits<long long>::max(), std::nullopt},
      {"99999999999999999999999", 0, std::numeric_limits<long long>::max(), std::nullopt},
      {"-9223372036854775809", std::numeric_limits<long long>::min(), 0, std::nullopt},
  };
  for (const DecimalCase& item : cases) {
    EXPECT_EQ(host::ParseDecimal<long long>(item.text, item.lowest, item.highest), item.number)
        << '"' << item.text << "\" in [" << item.lowest << ", " << item.highest << "]";
  }
}

// Unsigned numbers neither wrap at a '-' nor past their largest value.
TEST(ParseDecimal, UnsignedNumbersDoNotWrap) {
  constexpr std::uint32_t kLargest = std::numeric_limits<std::uint32_t>::max();
  EXPECT_EQ(host::ParseDecimal<std::uint32_t>("4294967295", 0, kLargest), kLargest);
  // One more than the largest value: wrapped to 32 bits it would be 0, which lies in the range and
  // would be accepted.
  EXPECT_EQ(host::ParseDecimal<std::uint32_t>("4294967296", 0, kLargest), std::nullopt);
  // Wrapped, this would be 4294967295, the upper end of the range.
  EXPECT_EQ(host::ParseDecimal<std::uint32_t>("-1", 0, kLargest), std::nullopt);
  EXPECT_EQ(host::ParseDecimal<std::uint64_t>("18446744073709551615", 0,
                                              std::numeric_limits<std::uint64_t>::max()),
            std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(host::ParseDecimal<std::uint64_t>("18446744073709551616", 0,
                                              std::numeric_limits<std::uint64_t>::max()),
            std::nullopt);
  // The same for 16 bits, where 65536 would wrap to 0.
  EXPECT_EQ(host::ParseDecimal<std::uint16_t>("65536", 0, 0xFFFF), std::nullopt);
}

// A text is read as far as its length, not to a terminating zero.
TEST(ParseDecimal, ReadsThePartOfALongerText) {
  const std::string_view line = "12 34";
  // The character after this part is a space and not a zero, so reading past the length would meet
  // it and reject the text.
  EXPECT_EQ(host::ParseDecimal<int>(line.substr(0, 2), 0, 100), 12);
  EXPECT_EQ(host::ParseDecimal<int>(line.substr(3), 0, 100), 34);
  // The whole line is rejected because of the space; the number before it is not returned as a
  // partial result.
  EXPECT_EQ(host::ParseDecimal<int>(line, 0, 10000), std::nullopt);
}

// Shared by the tests of SplitFields and TextLines. The expected fields are views of string
// literals, and views compare by content, not by address.
struct SplitCase {
  const char* text;
  std::vector<std::string_view> fields;
};

// There is one field more than there are separators, so an empty text gives one empty field.
TEST(SplitFields, EveryFieldBetweenSeparatorsEmptyOnesIncluded) {
  const SplitCase cases[] = {
      {"a b c", {"a", "b", "c"}}, {"a  b", {"a", "", "b"}}, {"", {""}}, {"a", {"a"}},
      {" a", {"", "a"}},          {"a ", {"a", ""}},
  };
  for (const SplitCase& item : cases) {
    EXPECT_EQ(host::SplitFields(item.text, ' '), item.fields) << '"' << item.text << '"';
  }
}

// The files the host keeps end their last line with a break or, cut short,
// without one; both read the same lines, and an empty line stays a line.
TEST(TextLines, TheLinesOfATextWithOrWithoutItsLastBreak) {
  // A break ends a line and does not begin another: "a\n\n" is "a" and one empty line. Unlike
  // SplitFields, an empty text gives no lines at all.
  const SplitCase cases[] = {
      {"a\nb\n", {"a", "b"}}, {"a\nb", {"a", "b"}},         {"", {}},
      {"\n", {""}},           {"a\n\nb\n", {"a", "", "b"}}, {"a\n\n", {"a", ""}},
  };
  for (const SplitCase& item : cases) {
    EXPECT_EQ(host::TextLines(item.text), item.fields) << '"' << item.text << '"';
  }
}

}  // namespace
