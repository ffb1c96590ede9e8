// The platform's wide formatter: each conversion the program uses, the
// rounding of "%.2f" and the answer of units written.
#include <gtest/gtest.h>

#include <string>

#include "platform/format.h"
#include "tests/support/heap_allocations.h"

namespace {

struct NumberCase {
  const char16_t* format;
  double value;
  const char16_t* expected;
};

// The digits are those of C's printf: the double's exact binary value decides.
const NumberCase kMegabyteCases[] = {
    {u"%.2f", 0.0, u"0.00"},
    {u"%.2f", 1003.0 / 1024.0, u"0.98"},
    {u"%.2f", 1023.0 / 1024.0, u"1.00"},
    {u"%.2f", 0.125, u"0.12"},  // exactly half: to even
    {u"%.2f", 0.375, u"0.38"},
    {u"%.2f", 1.005, u"1.00"},  // stored just below 1.005
    {u"%.2f", 2.675, u"2.67"},
    {u"%.2f", 4194303.999, u"4194304.00"},
    {u"%.2fm", 1000.0 / 1024.0, u"0.98m"},
    {u"%.2f", -1.5, u"-1.50"},
};

TEST(WideFormat, TwoDecimalsRoundLikeTheCLibrary) {
  for (const NumberCase& item : kMegabyteCases) {
    char16_t buffer[64];
    const int written = wsprintfW(buffer, item.format, item.value);
    EXPECT_EQ(std::u16string(buffer), item.expected) << item.value;
    EXPECT_EQ(written, static_cast<int>(std::u16string(item.expected).size()));
  }
}

TEST(WideFormat, IntegersSignedAndUnsigned) {
  struct Case {
    const char16_t* format;
    unsigned bits;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"%d", 0, u"0"},
      {u"%dk", 999, u"999k"},
      {u"%d", 4294967291u, u"-5"},
      {u"%u", 4294967291u, u"4294967291"},
      {u"%d", 0x80000000u, u"-2147483648"},
      {u"[%5d]", 42, u"[   42]"},
      {u"[%-5d]", 42, u"[42   ]"},
  };
  for (const Case& item : cases) {
    char16_t buffer[64];
    wsprintfW(buffer, item.format, item.bits);
    EXPECT_EQ(std::u16string(buffer), item.expected);
  }
}

// The counter file's link handles are numbers of ten digits and more: once
// the formatter's text has grown to them, formatting them again takes
// nothing from the heap, so that a tick that writes the file allocates
// nothing.
TEST(WideFormat, LongNumbersTakeNothingFromTheHeapOnceTheTextHasRoom) {
  char16_t buffer[64];
  const auto format = [&buffer] {
    wsprintfW(buffer, u"%d %u %.2f", 0x80000000u, 4294967295u, 4194303.99);
  };
  format();
  const long before = harness::HeapAllocations();
  for (int time = 0; time < 10; ++time) format();
  EXPECT_EQ(harness::HeapAllocations() - before, 0);
  EXPECT_EQ(std::u16string(buffer), u"-2147483648 4294967295 4194303.99");
}

TEST(WideFormat, WideStringsPercentAndTheUnitsWritten) {
  char16_t buffer[128];
  EXPECT_EQ(wsprintfW(buffer, u"%s%%", u"Сессия"), 7);
  EXPECT_EQ(std::u16string(buffer), u"Сессия%");
  EXPECT_EQ(wsprintfW(buffer, u"no conversions"), 14);
  EXPECT_EQ(std::u16string(buffer), u"no conversions");
  EXPECT_EQ(wsprintfW(buffer, u""), 0);
  EXPECT_EQ(buffer[0], u'\0');
  wsprintfW(buffer, u"[%s]", static_cast<const char16_t*>(nullptr));
  EXPECT_EQ(std::u16string(buffer), u"[(null)]");
}

// Arguments of different kinds in one call, as the bubble's body takes them:
// every conversion must take its own argument in order.
TEST(WideFormat, MixedArgumentsInOrder) {
  char16_t buffer[256];
  wsprintfW(buffer, u"%s|%d|%.2f|%u|%s|%.2f|%d", u"first", -7, 0.5, 4000000000u, u"last", 12.345,
            3);
  EXPECT_EQ(std::u16string(buffer), u"first|-7|0.50|4000000000|last|12.35|3");
}

TEST(WideFormat, UnknownConversionStaysAsWrittenAndTakesNoArgument) {
  char16_t buffer[64];
  wsprintfW(buffer, u"%q %d", 5);
  EXPECT_EQ(std::u16string(buffer), u"%q 5");
  wsprintfW(buffer, u"trailing %");
  EXPECT_EQ(std::u16string(buffer), u"trailing %");
}

}  // namespace
