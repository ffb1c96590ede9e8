// The counter catalogue: each counter's kilobytes from the traffic figures,
// and its name in the current language.
#include <gtest/gtest.h>

#include <string>

#include "app/app_state.h"
#include "plan/plan_dates.h"
#include "traffic/counters.h"

namespace {

// The session's figures (its link's totals) and what of them the counters
// do not hold yet, then the accumulators.
struct Figures {
  DWORD sessionSent;
  DWORD sessionReceived;
  DWORD unfoldedSent;
  DWORD unfoldedReceived;
  INT dayIn, dayOut, monthIn, monthOut, totalIn, totalOut;
};

// An expected result is unsigned even where the accumulator behind it is negative. The name is
// used just in failure messages, so two rows may share one.
struct ValueCase {
  const char* name;
  Figures figures;
  CounterId id;
  DWORD expected;
};

constexpr Figures kSubKilobyteSession{1023, 1023, 1023, 1023, 0, 0, 0, 0, 0, 0};
constexpr Figures kExample{1024, 3 * 1024, 1024, 3 * 1024, 10, 20, 100, 200, 1000, 2000};
// A session that goes on after a restart: the counters hold all but 1 KB
// sent and 3 KB received of its link's 5 KB and 9 KB.
constexpr Figures kResumed{5 * 1024, 9 * 1024, 1024, 3 * 1024, 10, 20, 100, 200, 1000, 2000};
constexpr Figures kNoSession{0, 0, 0, 0, 1, 2, 30, 40, 500, 600};
constexpr Figures kHandEdited{0, 0, 0, 0, -5, 7, -5, 7, -5, 7};
// Sums beyond 32 bits wrap: 0xFFFFFFFF KB plus a session of 2 KB.
constexpr Figures kWrapping{0, 2048, 0, 2048, 0, 0, 0, 0, -1, 0};

const ValueCase kValueCases[] = {
    {"each part under a kilobyte", kSubKilobyteSession, 8000, 0},
    {"each part under a kilobyte", kSubKilobyteSession, 8001, 0},
    {"halves cut before they are added", kSubKilobyteSession, kSessionAll, 0},
    {"session in", kExample, 8000, 3},
    {"session out", kExample, 8001, 1},
    {"session all", kExample, 8002, 4},
    {"day in", kExample, 8003, 13},
    {"day out", kExample, 8004, 21},
    {"day all", kExample, 8005, 34},
    {"month in", kExample, 8006, 103},
    {"month out", kExample, 8007, 201},
    {"month all", kExample, 8008, 304},
    {"total in", kExample, 8009, 1003},
    {"total out", kExample, 8010, 2001},
    {"total all", kExample, 8011, 3004},
    {"resumed: session in is the link's", kResumed, 8000, 9},
    {"resumed: session all", kResumed, kSessionAll, 14},
    {"resumed: day in adds what is not held", kResumed, 8003, 13},
    {"resumed: month all", kResumed, kMonthAll, 304},
    {"resumed: total out", kResumed, 8010, 2001},
    {"no session: session zero", kNoSession, kSessionAll, 0},
    {"no session: day is its accumulators", kNoSession, kDayAll, 3},
    {"no session: month is its accumulators", kNoSession, kMonthAll, 70},
    {"no session: total", kNoSession, 8011, 1100},
    {"negative accumulator", kHandEdited, 8003, 4294967291u},
    {"negative accumulator", kHandEdited, 8006, 4294967291u},
    {"negative accumulator", kHandEdited, 8009, 4294967291u},
    {"negative plus positive", kHandEdited, 8011, 2},
    {"wraps modulo 2^32", kWrapping, 8009, 1},
    {"below the catalogue", kExample, 7999, 0},
    {"beyond the catalogue", kExample, 8017, 0},
    {"far beyond", kExample, 0xFFFFFFFFu, 0},
};

void SetFigures(const Figures& figures) {
  ResetAppState();
  TrafficState& traffic = appState.traffic;
  traffic.online = figures.sessionSent != 0 || figures.sessionReceived != 0;
  traffic.sessionSent = figures.sessionSent;
  traffic.sessionReceived = figures.sessionReceived;
  traffic.unfoldedSent = figures.unfoldedSent;
  traffic.unfoldedReceived = figures.unfoldedReceived;
  traffic.dayIn = figures.dayIn;
  traffic.dayOut = figures.dayOut;
  traffic.monthIn = figures.monthIn;
  traffic.monthOut = figures.monthOut;
  traffic.totalIn = figures.totalIn;
  traffic.totalOut = figures.totalOut;
}

TEST(CounterValues, CatalogueValues) {
  for (const ValueCase& item : kValueCases) {
    SetFigures(item.figures);
    EXPECT_EQ(CounterValue(item.id), item.expected) << item.name << ", counter " << item.id;
  }
}

// The data plan's counters: a cycle with 100 KB in and 50 KB out counted, a
// session with 2 KB in and 1 KB out not folded yet, of which the cycle
// before took 1 KB in when this one began; a quota of 1 MB, with 100 KB
// used before today, the day before the cycle's last.
struct PlanCase {
  const char* name;
  INT cycleDay;
  DWORD quotaMb;
  INT quotaIncoming;
  INT adjustmentKb;
  DWORD usedBeforeToday;
  DWORD cycleIn, cycleOut, cycleAll, left, allowance;
};

const PlanCase kPlanCases[] = {
    {"a cycle of its own", 14, 1, 0, 0, 100, 101, 51, 152, 1024 - 152, (1024 - 100) / 2},
    {"incoming alone against the quota", 14, 1, 1, 0, 100, 101, 51, 152, 1024 - 101,
     (1024 - 100) / 2},
    // With start day 0 the month counters, 30 and 40 KB, are the cycle's.
    {"the calendar month", 0, 1, 0, 0, 100, 32, 41, 73, 1024 - 73, (1024 - 100) / 2},
    {"no quota", 14, 0, 0, 0, 100, 101, 51, 152, 0, 0},
    {"used beyond the quota", 14, 1, 0, 2000, 2000, 101, 51, 152, 0, 0},
};

TEST(CounterValues, ThePlansCountersAfterTheTwelve) {
  for (const PlanCase& row : kPlanCases) {
    SCOPED_TRACE(row.name);
    ResetAppState();
    Settings& settings = appState.settings;
    settings.cycleDay = row.cycleDay;
    settings.quotaMb = row.quotaMb;
    settings.quotaIncoming = row.quotaIncoming;
    TrafficState& traffic = appState.traffic;
    traffic.online = true;
    traffic.monthIn = 30;
    traffic.monthOut = 40;
    traffic.unfoldedReceived = 2 * 1024;
    traffic.unfoldedSent = 1024;
    PlanState& plan = appState.plan;
    plan.loaded = plan.known = true;
    plan.cycleDay = row.cycleDay;
    plan.cycleStart = CycleStartOn(DayNumberOf(2027, 2, 12), row.cycleDay);
    plan.cycleIn = 100;
    plan.cycleOut = 50;
    plan.splitReceived = 1024;
    plan.adjustmentKb = row.adjustmentKb;
    plan.allowanceDay = NextCycleStart(plan.cycleStart, row.cycleDay) - 2;
    plan.usedBeforeToday = row.usedBeforeToday;
    EXPECT_EQ(CounterValue(8012), row.cycleIn);
    EXPECT_EQ(CounterValue(8013), row.cycleOut);
    EXPECT_EQ(CounterValue(8014), row.cycleAll);
    EXPECT_EQ(CounterValue(kPlanLeft), row.left);
    EXPECT_EQ(CounterValue(kTodayAllowance), row.allowance);
  }
}

// Day all adds the session to the day's accumulators. If that sum were stored back, every further
// reading would count the session again, so both inputs must still hold their old figures.
TEST(CounterValues, ValueChangesNothing) {
  SetFigures(kExample);
  CounterValue(8005);
  EXPECT_EQ(appState.traffic.dayIn, 10);
  EXPECT_EQ(appState.traffic.sessionReceived, 3u * 1024);
}

struct NameCase {
  INT language;
  CounterId id;
  const char16_t* expected;  // null: no name
};

const NameCase kNameCases[] = {
    {0, 8011, u"Total:all"},
    {1, 8011, u"Всего:общий"},
    {2, 8011, u"Всего:общий"},
    {-1, 8011, u"Всего:общий"},
    {0, 8000, u"Session:incoming"},
    {1, 8000, u"Сессия:входящий"},
    {0, 8004, u"Day:outgoing"},
    {1, 8004, u"День:исходящий"},
    {0, 8008, u"Month:all"},
    {1, 8008, u"Месяц:общий"},
    {0, 8010, u"Total:outgoing"},
    {1, 8010, u"Всего:исходящий"},
    {0, 8012, u"Cycle:incoming"},
    {1, 8012, u"Цикл:входящий"},
    {0, 8013, u"Cycle:outgoing"},
    {1, 8014, u"Цикл:общий"},
    {0, 8015, u"Plan:left"},
    {1, 8015, u"Тариф:осталось"},
    {0, 8016, u"Today:allowance"},
    {1, 8016, u"Сегодня:можно"},
    {0, 7999, nullptr},
    {1, 8017, nullptr},
};

TEST(CounterValues, NamesInTheCurrentLanguage) {
  for (const NameCase& item : kNameCases) {
    ResetAppState();
    appState.settings.language = item.language;
    LPCWSTR name = CounterName(item.id);
    SCOPED_TRACE(testing::Message() << "counter " << item.id << ", language " << item.language);
    if (item.expected == nullptr) {
      EXPECT_EQ(name, nullptr);
    } else {
      // Stops the test on a null name, because building a string from a null pointer on the next
      // line would be undefined.
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(std::u16string(name), item.expected);
    }
  }
}

// Every counter has a name in both languages.
TEST(CounterValues, EveryCounterIsNamedInBothLanguages) {
  // The upper bound is inclusive: the last id is itself a counter.
  for (CounterId id = kFirstCounterId; id <= kLastCounterId; ++id) {
    for (INT language : {0, 1}) {
      ResetAppState();
      appState.settings.language = language;
      // Asserted, not expected, since the next line builds a string from the same call's result.
      ASSERT_NE(CounterName(id), nullptr) << id;
      EXPECT_FALSE(std::u16string(CounterName(id)).empty()) << id;
    }
  }
}

}  // namespace
