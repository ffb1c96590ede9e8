// GetLocalTime and the clocks behind it: the real local time follows the
// system clock and TZ; the virtual clock runs exactly across months, leap
// years and years, and can be set back as a user sets the device clock.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <string>

#include "host/system/clock.h"
#include "platform/time.h"

namespace {

// Seconds since 1970 of the fields of a SYSTEMTIME, read as UTC.
time_t SecondsOf(const SYSTEMTIME& time) {
  // tm counts years from 1900 and months from 0, so 2009 becomes 109 and January 0.
  tm fields{};
  fields.tm_year = time.wYear - 1900;
  fields.tm_mon = time.wMonth - 1;
  fields.tm_mday = time.wDay;
  fields.tm_hour = time.wHour;
  fields.tm_min = time.wMinute;
  fields.tm_sec = time.wSecond;
  // timegm takes the fields as UTC whatever TZ says; mktime would apply the very zone the test is
  // checking. The day of the week is not used.
  return timegm(&fields);
}

// Keeps the TZ the process started with and puts it back, since these tests change it for the
// whole process.
class RealLocalTime : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    // Remembered apart from the text, because an unset TZ is not the same as an empty one.
    hadZone_ = zone != nullptr;
    // Copied, as the pointer from getenv may no longer hold once setenv changes the variable.
    if (hadZone_) savedZone_ = zone;
    host::clock::UseRealClock();
  }
  void TearDown() override {
    if (hadZone_) {
      setenv("TZ", savedZone_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // Makes the C library read the restored TZ again.
    tzset();
  }

 private:
  bool hadZone_ = false;
  std::string savedZone_;
};

// Whole seconds of the system clock, read as the host reads it: time()
// reads a coarser clock that may still be a second behind.
time_t SystemClockSeconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

// The local time, less the zone's offset, lies between two readings of the
// system clock taken around the call; the day of the week is the date's.
TEST_F(RealLocalTime, FollowsTheSystemClockInTheZoneOfTz) {
  struct Zone {
    const char* tz;
    long offsetSeconds;
  };
  const Zone zones[] = {{"UTC0", 0}, {"<+03>-3", 3L * 3600}, {"<-0930>9:30", -(9L * 3600 + 1800)}};
  for (const Zone& zone : zones) {
    SCOPED_TRACE(zone.tz);
    setenv("TZ", zone.tz, 1);
    const time_t before = SystemClockSeconds();
    SYSTEMTIME local{};
    GetLocalTime(&local);
    const time_t after = SystemClockSeconds();
    const time_t seen = SecondsOf(local) - zone.offsetSeconds;
    EXPECT_GE(seen, before);
    EXPECT_LE(seen, after);
    EXPECT_LT(local.wMilliseconds, 1000);
    const time_t localSeconds = SecondsOf(local);
    tm localFields{};
    gmtime_r(&localSeconds, &localFields);
    EXPECT_EQ(local.wDayOfWeek, localFields.tm_wday);
  }
}

TEST_F(RealLocalTime, MonotonicClockNeverGoesBack) {
  const std::int64_t first = host::clock::MonotonicMs();
  const std::int64_t second = host::clock::MonotonicMs();
  EXPECT_FALSE(host::clock::IsVirtual());
  // Equality is allowed, as both readings can fall in the same millisecond.
  EXPECT_GE(second, first);
}

// Puts the real clock back, since the choice of clock outlives a test. Each test picks its own
// start.
class VirtualLocalTime : public ::testing::Test {
 protected:
  void TearDown() override { host::clock::UseRealClock(); }
};

// The third field, the day of the week, is left at 0, so a right weekday in a result must come
// from the clock.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second,
                WORD milliseconds = 0) {
  return SYSTEMTIME{year, month, 0, day, hour, minute, second, milliseconds};
}

// One case: where the clock starts, how far it runs and the full local time it must then show.
struct Jump {
  const char* name;
  SYSTEMTIME start;
  std::int64_t advanceMs;
  SYSTEMTIME expected;  // wDayOfWeek included
};

constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

const Jump kJumps[] = {
    {"half a second to the new year", Time(2008, 12, 31, 23, 59, 59, 500), 500,
     SYSTEMTIME{2009, 1, 4, 1, 0, 0, 0, 0}},
    {"end of January", Time(2009, 1, 31, 12, 0, 0), kDayMs, SYSTEMTIME{2009, 2, 0, 1, 12, 0, 0, 0}},
    {"leap day of 2008", Time(2008, 2, 28, 23, 0, 0), 3600LL * 1000,
     SYSTEMTIME{2008, 2, 5, 29, 0, 0, 0, 0}},
    {"no leap day in 2009", Time(2009, 2, 28, 23, 0, 0), 3600LL * 1000,
     SYSTEMTIME{2009, 3, 0, 1, 0, 0, 0, 0}},
    {"2100 is no leap year", Time(2100, 2, 28, 0, 0, 0), kDayMs,
     SYSTEMTIME{2100, 3, 1, 1, 0, 0, 0, 0}},
    {"2000 is a leap year", Time(2000, 2, 28, 0, 0, 0), kDayMs,
     SYSTEMTIME{2000, 2, 2, 29, 0, 0, 0, 0}},
    {"a whole leap year", Time(2008, 1, 1, 0, 0, 0), 366 * kDayMs,
     SYSTEMTIME{2009, 1, 4, 1, 0, 0, 0, 0}},
    {"a month of ticks", Time(2008, 12, 27, 9, 0, 0), 31 * kDayMs + 10LL * 1000,
     SYSTEMTIME{2009, 1, 2, 27, 9, 0, 10, 0}},
};

TEST_F(VirtualLocalTime, RunsWithVirtualTimeAcrossTheCalendar) {
  for (const Jump& jump : kJumps) {
    SCOPED_TRACE(jump.name);
    // Choosing the virtual clock again starts its monotonic time at 0, so one round does not carry
    // into the next.
    host::clock::UseVirtualClock(jump.start);
    EXPECT_TRUE(host::clock::IsVirtual());
    EXPECT_EQ(host::clock::MonotonicMs(), 0);
    // The argument is a point in monotonic time, not a step; from 0 the two are the same.
    host::clock::AdvanceVirtualTo(jump.advanceMs);
    EXPECT_EQ(host::clock::MonotonicMs(), jump.advanceMs);
    SYSTEMTIME local{};
    GetLocalTime(&local);
    EXPECT_EQ(local.wYear, jump.expected.wYear);
    EXPECT_EQ(local.wMonth, jump.expected.wMonth);
    EXPECT_EQ(local.wDay, jump.expected.wDay);
    EXPECT_EQ(local.wDayOfWeek, jump.expected.wDayOfWeek);
    EXPECT_EQ(local.wHour, jump.expected.wHour);
    EXPECT_EQ(local.wMinute, jump.expected.wMinute);
    EXPECT_EQ(local.wSecond, jump.expected.wSecond);
    EXPECT_EQ(local.wMilliseconds, jump.expected.wMilliseconds);
  }
}

TEST_F(VirtualLocalTime, StartFillsTheDayOfWeek) {
  host::clock::UseVirtualClock(Time(2008, 12, 27, 9, 5, 7));
  SYSTEMTIME local{};
  GetLocalTime(&local);
  // The start said 0, which would be a Sunday, so the 6 was worked out from the date.
  EXPECT_EQ(local.wDayOfWeek, 6);  // a Saturday
  EXPECT_EQ(local.wHour, 9);
  EXPECT_EQ(local.wSecond, 7);
}

TEST_F(VirtualLocalTime, MonotonicTimeNeverMovesBack) {
  host::clock::UseVirtualClock(Time(2009, 3, 1, 10, 0, 0));
  host::clock::AdvanceVirtualTo(60000);
  // An earlier point is ignored: the monotonic time stays at 60000 and the local time at 10:01.
  host::clock::AdvanceVirtualTo(1000);
  EXPECT_EQ(host::clock::MonotonicMs(), 60000);
  EXPECT_EQ(host::clock::LocalTime().wMinute, 1);
}

// Setting the clock back changes the local time only; from there it runs on
// with the monotonic clock, which kept going.
TEST_F(VirtualLocalTime, UserSetsTheClockBack) {
  host::clock::UseVirtualClock(Time(2009, 3, 1, 10, 0, 0));
  host::clock::AdvanceVirtualTo(5000);
  host::clock::SetVirtualLocalTime(Time(2009, 2, 28, 23, 59, 0));
  EXPECT_EQ(host::clock::MonotonicMs(), 5000);
  SYSTEMTIME local = host::clock::LocalTime();
  EXPECT_EQ(local.wMonth, 2);
  EXPECT_EQ(local.wDay, 28);
  EXPECT_EQ(local.wDayOfWeek, 6);
  // 60 seconds after the clock was set, 23:59:00 has become midnight. February 2009 has 28 days,
  // so the date is 1 March.
  host::clock::AdvanceVirtualTo(5000 + 60 * 1000);
  local = host::clock::LocalTime();
  EXPECT_EQ(local.wMonth, 3);
  EXPECT_EQ(local.wDay, 1);
  EXPECT_EQ(local.wHour, 0);
  EXPECT_EQ(local.wMinute, 0);
}

}  // namespace
