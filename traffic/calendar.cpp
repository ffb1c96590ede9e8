#include "traffic/calendar.h"

#include "app/app_state.h"
#include "history/closed_days.h"
#include "plan/plan.h"
#include "platform/time.h"
#include "traffic/counter_file.h"
#include "traffic/day_stamp.h"

void RollCalendar() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const INT today = MakeDayStamp(now.wYear, now.wMonth, now.wDay);
  TrafficState& traffic = appState.traffic;
  // Any other day resets the day counters, a clock set back too; the month
  // counters go when the month or the year differs, so that January of one
  // year does not carry into January of the next. What they held is kept in
  // the history first.
  if (today != traffic.dayStamp) {
    const bool monthCloses = StampMonth(today) != StampMonth(traffic.dayStamp);
    SYSTEMTIME closing{};
    if (DateOfDayStamp(traffic.dayStamp, &closing)) {
      KeepClosedDay(ClosedDay{closing, traffic.dayIn, traffic.dayOut, monthCloses, traffic.monthIn,
                              traffic.monthOut});
    }
    traffic.dayIn = 0;
    traffic.dayOut = 0;
    if (monthCloses) {
      traffic.monthIn = 0;
      traffic.monthOut = 0;
    }
  }
  traffic.dayStamp = today;
  RollCycle(now);
}

void CheckCalendar() {
  RollCalendar();
  const TrafficState& traffic = appState.traffic;
  if (traffic.online || traffic.fileBehind) SaveCounterSnapshot();
  SavePlan();
}
