// What a launcher's startup id tells the view, and the message that ends
// its launch.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/events/x11_startup.h"

namespace {

TEST(ViewStartup, TheTimeIsTheDecimalAfterTheLastTimeMark) {
  // The digits must run to the end of the id and fit 32 bits; otherwise the time is 0, as for an
  // id without a mark. 4294967296 is one too many and must not wrap.
  const struct {
    std::string id;
    std::uint32_t time;
  } cases[] = {
      {"launcher/host-42-0_TIME1234", 1234},
      {"host;1700000000;1;wenlox_TIME4294967295", 4294967295u},
      {"a_TIME1_TIME77", 77},
      {"launcher/host-42-0", 0},
      {"x_TIME", 0},
      {"x_TIME12y", 0},
      {"x_TIME4294967296", 0},
      {"x_TIME-1", 0},
      {"", 0},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(host::x11::TimeOfStartupId(row.id), row.time) << row.id;
  }
}

TEST(ViewStartup, TheEndOfALaunchQuotesItsId) {
  EXPECT_EQ(host::x11::EndOfLaunchMessage("launcher/host-42_TIME1"),
            "remove: ID=\"launcher/host-42_TIME1\"");
  // Quotes and backslashes inside the id get a backslash before them, so the closing quote stays
  // unambiguous.
  EXPECT_EQ(host::x11::EndOfLaunchMessage(R"(a "b" c\d)"), R"(remove: ID="a \"b\" c\\d")");
}

}  // namespace
