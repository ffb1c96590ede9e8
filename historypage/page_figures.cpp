/*
 * Builds the page's days and months in appState.historyPage in passes whose order matters. Each
 * slot first gets its date and is marked unknown, then entries of the history file fill the slots
 * with the same date, and last the counters overwrite the newest day and the newest month.
 * LargestFigure reads the finished slots to give a chart its scale.
 */
#include "historypage/page_figures.h"

#include "app/app_state.h"
#include "platform/memory.h"
#include "platform/time.h"
#include "traffic/counters.h"
#include "traffic/day_stamp.h"

namespace {

constexpr int kMonthsInYear = 12;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDays[kMonthsInYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

HistoryEntry DayBefore(HistoryEntry date) {
  if (date.day > 1) {
    --date.day;
    return date;
  }
  if (--date.month == 0) {
    date.month = kMonthsInYear;
    --date.year;
  }
  // Looked up after the month has stepped back, so the length is that of the earlier month: 1
  // March 2008 becomes 29 February 2008, and 1 January 2009 becomes 31 December 2008.
  date.day = static_cast<BYTE>(DaysInMonth(date.year, date.month));
  return date;
}

HistoryEntry MonthBefore(HistoryEntry date) {
  if (--date.month == 0) {
    date.month = kMonthsInYear;
    --date.year;
  }
  return date;
}

// The day that the day counters belong to; the clock's before any day was
// stamped.
HistoryEntry Today() {
  SYSTEMTIME date{};
  if (!DateOfDayStamp(appState.traffic.dayStamp, &date)) GetLocalTime(&date);
  return HistoryEntry{date.wYear, static_cast<BYTE>(date.wMonth), static_cast<BYTE>(date.wDay), 0,
                      0};
}

// The dates of `count` figures, unknown, the last of them `last`.
void DatesUpTo(PageFigure* figures, int count, HistoryEntry last,
               HistoryEntry (*before)(HistoryEntry)) {
  // Runs from the back, so `last` itself lands in the final slot and each step to an earlier date
  // goes one slot down.
  for (int index = count - 1; index >= 0; --index) {
    figures[index] = PageFigure{last, false};
    last = before(last);
  }
}

bool SameDate(const HistoryEntry& one, const HistoryEntry& other) {
  return one.year == other.year && one.month == other.month && one.day == other.day;
}

void TakeKnown(PageFigure* figures, int count, const HistoryEntry* entries, int entryCount) {
  for (int entry = 0; entry < entryCount; ++entry) {
    for (int index = 0; index < count; ++index) {
      // An entry older than the page matches no slot and is dropped. Of two entries with the same
      // date the later one stays.
      if (SameDate(figures[index].entry, entries[entry])) figures[index] = {entries[entry], true};
    }
  }
}

// The file is read once for each opening of the page; its buffer lives for
// this call only. A damaged file shows nothing: the next day that closes
// sets it aside.
void TakeHistory(HistoryPageFigures* page) {
  auto* history = static_cast<History*>(LocalAlloc(LPTR, sizeof(History)));
  // Without memory the slots simply stay dated and unknown, as they do when the file is not whole.
  if (history == nullptr) return;
  if (ReadHistory(history) == HistoryWhole) {
    TakeKnown(page->days, kPageDays, history->days, history->dayCount);
    TakeKnown(page->months, kPageMonths, history->months, history->monthCount);
  }
  LocalFree(history);
}

PageFigure FromCounters(HistoryEntry date, CounterPeriod period) {
  date.inKb = CounterValue(MakeCounterId(period, DirectionIncoming));
  date.outKb = CounterValue(MakeCounterId(period, DirectionOutgoing));
  return PageFigure{date, true};
}

}  // namespace

void CollectPageFigures() {
  HistoryPageFigures& page = appState.historyPage;
  const HistoryEntry today = Today();
  HistoryEntry thisMonth = today;
  // Day 0 makes this a month. SameDate compares the day too, so month slots take only entries that
  // also carry day 0, and MonthBefore leaves it as it is.
  thisMonth.day = 0;
  DatesUpTo(page.days, kPageDays, today, DayBefore);
  DatesUpTo(page.months, kPageMonths, thisMonth, MonthBefore);
  TakeHistory(&page);
  // Comes after TakeHistory, so that the counters win over an entry the file may hold for the same
  // date.
  page.days[kPageDays - 1] = FromCounters(today, PeriodDay);
  page.months[kPageMonths - 1] = FromCounters(thisMonth, PeriodMonth);
  page.selectedDay = kPageDays - 1;
}

DWORD LargestFigure(const PageFigure* figures, int count) {
  DWORD largest = 0;
  for (int index = 0; index < count; ++index) {
    const HistoryEntry& entry = figures[index].entry;
    if (figures[index].known && entry.inKb + entry.outKb > largest) {
      largest = entry.inKb + entry.outKb;
    }
  }
  return largest;
}
