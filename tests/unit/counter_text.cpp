// The display's short counter texts: kilobytes up to 999, megabytes above.
#include "ui/counter_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks two formatters of kilobyte counts against tables of expected texts, from 0 up to the
// largest DWORD. Each table row runs as a test of its own: the body formats the row's count into a
// local buffer and compares the whole text. The suites differ in the digits beyond the last
// decimal: the first expects rounding, so 1023 KB gives 1.00m, the second expects them dropped, so
// 10239 KB gives 9.9m.
struct CounterTextCase {
  DWORD kilobytes;
  std::u16string text;
  friend void PrintTo(const CounterTextCase& row, std::ostream* out) {
    *out << row.kilobytes << " KB";
  }
};

class CounterText : public testing::TestWithParam<CounterTextCase> {};

TEST_P(CounterText, IsKilobytesOrMegabytesWithTwoDecimals) {
  // The largest DWORD gives 4194304.00m, 11 units, so kCounterTextUnits must be at least 12 to
  // hold the terminator too.
  WCHAR text[kCounterTextUnits];
  FormatCounterText(GetParam().kilobytes, text);
  EXPECT_EQ(std::u16string(text), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, CounterText,
                         testing::Values(CounterTextCase{0, u"0k"}, CounterTextCase{999, u"999k"},
                                         CounterTextCase{1000, u"0.98m"},
                                         CounterTextCase{1023, u"1.00m"},
                                         CounterTextCase{1024, u"1.00m"},
                                         CounterTextCase{1536, u"1.50m"},
                                         CounterTextCase{2147483648u, u"2097152.00m"},
                                         CounterTextCase{4294967295u, u"4194304.00m"}),
                         [](const testing::TestParamInfo<CounterTextCase>& info) {
                           return std::to_string(info.param.kilobytes) + "KB";
                         });

// With fewer decimals for a narrow display, cut off and never rounded up.
struct ShortTextCase {
  DWORD kilobytes;
  // Has no effect below 1000 KB: 999 with 0 decimals is still 999k.
  int decimals;
  std::u16string text;
  friend void PrintTo(const ShortTextCase& row, std::ostream* out) {
    *out << row.kilobytes << " KB with " << row.decimals << " decimals";
  }
};

class ShortCounterText : public testing::TestWithParam<ShortTextCase> {};

TEST_P(ShortCounterText, CutsTheDecimalsOff) {
  WCHAR text[kCounterTextUnits];
  FormatShortCounterText(GetParam().kilobytes, GetParam().decimals, text);
  EXPECT_EQ(std::u16string(text), GetParam().text);
}

// 176159 KB is 172.03 MB, 10239990 KB 9999.99 MB, 10240 KB 10 MB exactly,
// 1126 KB 1.0996 MB (1.10m with two decimals).
INSTANTIATE_TEST_SUITE_P(
    Values, ShortCounterText,
    testing::Values(ShortTextCase{176159, 1, u"172.0m"}, ShortTextCase{176159, 0, u"172m"},
                    ShortTextCase{10239990, 1, u"9999.9m"}, ShortTextCase{10239990, 0, u"9999m"},
                    ShortTextCase{10240, 1, u"10.0m"}, ShortTextCase{10239, 1, u"9.9m"},
                    ShortTextCase{10239, 0, u"9m"}, ShortTextCase{1126, 1, u"1.0m"},
                    ShortTextCase{4294967295u, 0, u"4194303m"}, ShortTextCase{999, 0, u"999k"},
                    ShortTextCase{1536, 2, u"1.50m"}),
    [](const testing::TestParamInfo<ShortTextCase>& info) {
      // gtest needs unique names within a suite, and counts repeat here: 176159 occurs as
      // 176159KB1 and 176159KB0.
      return std::to_string(info.param.kilobytes) + "KB" + std::to_string(info.param.decimals);
    });

}  // namespace
