// The display's short counter texts: kilobytes up to 999, megabytes above.
#include "ui/counter_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CounterTextCase {
  // One row of the table below: an input in kilobytes and the exact text it has to become.
  DWORD kilobytes;
  std::u16string text;
  // GoogleTest finds this by argument-dependent lookup, so a failing row is reported as "1000 KB"
  // and not as a dump of the struct's bytes.
  friend void PrintTo(const CounterTextCase& row, std::ostream* out) {
    *out << row.kilobytes << " KB";
  }
};

class CounterText : public testing::TestWithParam<CounterTextCase> {};

TEST_P(CounterText, IsKilobytesOrMegabytesWithTwoDecimals) {
  WCHAR text[kCounterTextUnits];
  FormatCounterText(GetParam().kilobytes, text);
  EXPECT_EQ(std::u16string(text), GetParam().text);
}

// The rows sit on both sides of each boundary. 999 stays in kilobytes, while 1000 is already
// divided by 1024: 0.9766 rounds to 0.98. 1023 gives 0.9990 and rounds up to 1.00, the same text
// as 1024. The largest DWORD must not turn negative on the way.
INSTANTIATE_TEST_SUITE_P(Values, CounterText,
                         testing::Values(CounterTextCase{0, u"0k"}, CounterTextCase{999, u"999k"},
                                         CounterTextCase{1000, u"0.98m"},
                                         CounterTextCase{1023, u"1.00m"},
                                         CounterTextCase{1024, u"1.00m"},
                                         CounterTextCase{1536, u"1.50m"},
                                         CounterTextCase{2147483648u, u"2097152.00m"},
                                         CounterTextCase{4294967295u, u"4194304.00m"}),
                         [](const testing::TestParamInfo<CounterTextCase>& info) {
                           // A generated test name may hold just letters, digits and underscores
                           // and must be unique in the suite, which the differing kilobytes
                           // guarantee.
                           return std::to_string(info.param.kilobytes) + "KB";
                         });

}  // namespace
