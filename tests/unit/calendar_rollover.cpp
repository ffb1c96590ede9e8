// The calendar check: which counters a change of date resets, and the
// snapshot it writes while online.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app_state.h"
#include "host/system/clock.h"
#include "tests/support/program_harness.h"
#include "tests/support/temporary_data_home.h"
#include "traffic/calendar.h"
#include "traffic/counters.h"
#include "traffic/day_stamp.h"

namespace {

using harness::ReadFile;
using harness::TemporaryDataHome;

// The third field of SYSTEMTIME is the day of the week, left 0 here, so the day of the month comes
// fourth.
SYSTEMTIME Noon(WORD year, WORD month, WORD day) {
  return SYSTEMTIME{year, month, 0, day, 12, 0, 0, 0};
}

// Gives each test fresh program state and a data home of its own. TearDown restores the real clock
// because the tests switch the process-wide one to virtual time.
class CalendarCheck : public ::testing::Test {
 protected:
  void SetUp() override { ResetAppState(); }
  void TearDown() override { host::clock::UseRealClock(); }

  // Day 1/2, month 30/40, total 500/600 KB, belonging to `stamp`.
  void StoreCounters(INT stamp) {
    TrafficState& traffic = appState.traffic;
    traffic.dayIn = 1;
    traffic.dayOut = 2;
    traffic.monthIn = 30;
    traffic.monthOut = 40;
    traffic.totalIn = 500;
    traffic.totalOut = 600;
    traffic.dayStamp = stamp;
  }
  // A session of link 256 that has counted its link's totals from their start.
  static void Online(DWORD received, DWORD sent) {
    // Session and unfolded bytes are set alike, as if nothing had been folded into the counters
    // yet. The figures replace the earlier ones, so a second call states the session's new totals
    // and not an increase.
    TrafficState& traffic = appState.traffic;
    traffic.online = true;
    traffic.link = static_cast<HRASCONN>(256);
    traffic.sessionReceived = traffic.unfoldedReceived = received;
    traffic.sessionSent = traffic.unfoldedSent = sent;
  }
  std::string CounterFileContent() const { return ReadFile(home.DevicePath("Windows/info.tm")); }
  bool CounterFileExists() const {
    return std::filesystem::exists(home.DevicePath("Windows/info.tm"));
  }

  TemporaryDataHome home;
};

// One change of date: the stamp the counters belong to, the clock's date at the check, and which
// counters must then read 0.
struct RolloverCase {
  const char* name;
  INT stored;
  SYSTEMTIME today;
  bool dayReset;
  bool monthReset;
};

// The day counters go whenever the date differs, also backwards. The month counters go when the
// month or the year differs: 15 January 2008 to 20 January 2009 resets them although both are
// January.
const RolloverCase kRollovers[] = {
    {"same day", MakeDayStamp(2009, 1, 31), Noon(2009, 1, 31), false, false},
    {"next day, same month", MakeDayStamp(2009, 1, 10), Noon(2009, 1, 11), true, false},
    {"31 January to 1 February", MakeDayStamp(2009, 1, 31), Noon(2009, 2, 1), true, true},
    {"31 December to 1 January", MakeDayStamp(2008, 12, 31), Noon(2009, 1, 1), true, true},
    {"January of the next year", MakeDayStamp(2008, 1, 15), Noon(2009, 1, 20), true, true},
    {"clock set back a day", MakeDayStamp(2009, 3, 1), Noon(2009, 2, 28), true, true},
    {"clock set back within the month", MakeDayStamp(2009, 3, 20), Noon(2009, 3, 2), true, false},
    {"stamp of a missing file", 0, Noon(2008, 12, 27), true, true},
    {"before 2000, next day", MakeDayStamp(1999, 12, 15), Noon(1999, 12, 16), true, false},
    {"into 2000", MakeDayStamp(1999, 12, 31), Noon(2000, 1, 1), true, true},
};

TEST_F(CalendarCheck, ResetsTheCountersOfAPastDayOrMonth) {
  for (const RolloverCase& item : kRollovers) {
    SCOPED_TRACE(item.name);
    // SetUp runs once for the whole test, so each row clears what the row before it left.
    ResetAppState();
    StoreCounters(item.stored);
    host::clock::UseVirtualClock(item.today);
    CheckCalendar();
    const TrafficState& traffic = appState.traffic;
    EXPECT_EQ(traffic.dayIn, item.dayReset ? 0 : 1);
    EXPECT_EQ(traffic.dayOut, item.dayReset ? 0 : 2);
    EXPECT_EQ(traffic.monthIn, item.monthReset ? 0 : 30);
    EXPECT_EQ(traffic.monthOut, item.monthReset ? 0 : 40);
    // The totals outlive every row, and the stamp moves to the clock's date even when that is
    // earlier than the stored one.
    EXPECT_EQ(traffic.totalIn, 500);
    EXPECT_EQ(traffic.totalOut, 600);
    EXPECT_EQ(traffic.dayStamp, MakeDayStamp(item.today.wYear, item.today.wMonth, item.today.wDay));
  }
  EXPECT_FALSE(CounterFileExists()) << "offline, the check writes nothing";
}

// Online, every check writes the snapshot, also when nothing was reset;
// offline it writes only while the file is behind the counters.
TEST_F(CalendarCheck, WritesTheSnapshotWhileOnlineOrBehind) {
  StoreCounters(MakeDayStamp(2009, 1, 31));
  host::clock::UseVirtualClock(Noon(2009, 1, 31));
  CheckCalendar();
  EXPECT_FALSE(CounterFileExists());

  Online(3 * 1024, 1024);
  CheckCalendar();
  // The snapshot adds the session's whole kilobytes to the counters: 3 received turn 1, 30 and 500
  // into 4, 33 and 503, and 1 sent turns 2, 40 and 600 into 3, 41 and 601. Then come the stamp of
  // 31 January 2009, the link, and its totals in bytes.
  EXPECT_EQ(CounterFileContent(), "4 3 33 41 503 601 9081 256 3072 1024");

  Online(10 * 1024, 1024);
  CheckCalendar();
  // Day in is 1 + 10 = 11 and not 4 + 10: each snapshot starts from the counters in memory, which
  // the earlier one left alone, as the next line confirms.
  EXPECT_EQ(CounterFileContent(), "11 3 40 41 510 601 9081 256 10240 1024");
  EXPECT_EQ(appState.traffic.dayIn, 1);

  // The reset ends the session, so only the mark that the file is behind can cause this write. The
  // snapshot then has the seven values without a link, and the mark is cleared.
  ResetAppState();
  StoreCounters(MakeDayStamp(2009, 1, 31));
  appState.traffic.fileBehind = true;
  CheckCalendar();
  EXPECT_EQ(CounterFileContent(), "1 2 30 40 500 600 9081");
  EXPECT_FALSE(appState.traffic.fileBehind);
}

// A session that runs over midnight keeps its figures; from the first check
// of the new day, Day:all is the whole session so far.
TEST_F(CalendarCheck, MidnightDuringASessionKeepsTheSession) {
  StoreCounters(MakeDayStamp(2009, 1, 10));
  // Half a minute before midnight on the stored day, so the first check resets nothing.
  host::clock::UseVirtualClock(SYSTEMTIME{2009, 1, 6, 10, 23, 59, 30, 0});
  Online(7 * 1024, 2 * 1024);
  const TrafficState& traffic = appState.traffic;
  CheckCalendar();
  EXPECT_EQ(traffic.dayIn, 1);
  // Both directions of the day's counters and of the session: 1 + 2 + 7 + 2 = 12.
  EXPECT_EQ(CounterValue(kDayAll), 12u);

  // 50 seconds in milliseconds, past the 30 that were left of the day.
  host::clock::AdvanceVirtualTo(50LL * 1000);
  CheckCalendar();
  EXPECT_EQ(traffic.dayIn, 0);
  EXPECT_EQ(traffic.dayOut, 0);
  // Still January, so the month's counters stay while the day's go.
  EXPECT_EQ(traffic.monthIn, 30);
  EXPECT_EQ(traffic.sessionReceived, 7u * 1024);
  EXPECT_EQ(traffic.sessionSent, 2u * 1024);
  EXPECT_TRUE(traffic.online);
  // The day's counters are now 0, which leaves the session's 7 + 2 = 9.
  EXPECT_EQ(CounterValue(kDayAll), 9u);
  EXPECT_EQ(traffic.dayStamp, MakeDayStamp(2009, 1, 11));
  // The day's figures are the session alone, 7 and 2, while the month and the total still add it
  // to what they held: 30 + 7 = 37 and 500 + 7 = 507 received.
  EXPECT_EQ(CounterFileContent(), "7 2 37 42 507 602 9061 256 7168 2048");
}

}  // namespace
