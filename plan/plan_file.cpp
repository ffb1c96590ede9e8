/*
 * Reads the plan file line by line into a PlanState, and writes a finished text to it. Once the
 * first line is accepted, ReadLine picks a field by the line's leading word and hands the rest to
 * small readers that move a shared cursor along. Fields without a line keep the values the caller
 * gave them.
 */
#include "plan/plan_file.h"

#include <cerrno>

#include "plan/plan_dates.h"
#include "platform/files.h"

namespace {

constexpr char16_t kFirstLineStart[] = u"wenlox-plan ";
constexpr int kLineUnits = 96;

bool IsDigit(WCHAR unit) { return unit >= u'0' && unit <= u'9'; }

bool Expect(LPCWSTR& cursor, LPCWSTR text) {
  LPCWSTR at = cursor;
  for (; *text != 0; ++text, ++at) {
    if (*at != *text) return false;
  }
  // Moves only on a full match, so ReadLine can try one word after another from the same place.
  cursor = at;
  return true;
}

bool ReadNumber(LPCWSTR& cursor, long long* value) {
  // A minus counts only before a digit, so a lone "-" is no number.
  const bool negative = *cursor == u'-' && IsDigit(cursor[1]);
  if (negative) ++cursor;
  if (!IsDigit(*cursor)) return false;
  long long number = 0;
  while (IsDigit(*cursor)) {
    number = number * 10 + (*cursor++ - u'0');
    // Checked at each digit, so a long run of digits is refused before it can overflow.
    if (number > 0xFFFFFFFFll) return false;
  }
  *value = negative ? -number : number;
  if (*cursor == u' ') ++cursor;
  return true;
}

bool ReadDate(LPCWSTR& cursor, INT* day) {
  long long year = 0, month = 0, date = 0;
  LPCWSTR at = cursor;
  if (!ReadNumber(at, &year) || *at != u'-') return false;
  ++at;
  if (!ReadNumber(at, &month) || *at != u'-') return false;
  ++at;
  // The month is checked before DaysInMonth is asked about it; 2027-02-29 then fails on the next
  // line.
  if (!ReadNumber(at, &date) || month < 1 || month > 12 || date < 1) return false;
  if (date > DaysInMonth(static_cast<int>(year), static_cast<int>(month))) return false;
  *day = DayNumberOf(static_cast<int>(year), static_cast<int>(month), static_cast<int>(date));
  cursor = at;
  if (*cursor == u' ') ++cursor;
  return true;
}

// A count above 2147483647 turns negative here but keeps its 32 bits, and plan.cpp casts the
// cycle's counts back to DWORD.
bool ReadInt(LPCWSTR& cursor, INT* value) {
  long long number = 0;
  if (!ReadNumber(cursor, &number)) return false;
  *value = static_cast<INT>(number);
  return true;
}

bool ReadWord(LPCWSTR& cursor, DWORD* value) {
  long long number = 0;
  if (!ReadNumber(cursor, &number) || number < 0) return false;
  *value = static_cast<DWORD>(number);
  return true;
}

// " 75 90": the blank after "warned" comes before the first number.
void ReadWarned(LPCWSTR cursor, PlanState* plan) {
  if (*cursor == u' ') ++cursor;
  int count = 0;
  long long percent = 0;
  while (count < kPlanThresholds && ReadNumber(cursor, &percent)) {
    // Skipped values take no slot: "75 0 90" gives 75, 90.
    if (percent > 0 && percent <= 100) plan->warned[count++] = static_cast<BYTE>(percent);
  }
}

// One line of the file into the state; lines it does not know change
// nothing.
void ReadLine(LPCWSTR line, PlanState* plan) {
  LPCWSTR cursor = line;
  INT ignored = 0;
  if (Expect(cursor, u"cycleday ")) {
    ReadInt(cursor, &plan->cycleDay);
  } else if (Expect(cursor, u"cycle ")) {
    // The last day must parse but is dropped, as PlanCycleEnd works it out from the start.
    plan->known = ReadDate(cursor, &plan->cycleStart) && ReadDate(cursor, &ignored);
  } else if (Expect(cursor, u"counted ")) {
    if (ReadInt(cursor, &plan->cycleIn)) ReadInt(cursor, &plan->cycleOut);
  } else if (Expect(cursor, u"adjustment ")) {
    ReadInt(cursor, &plan->adjustmentKb);
  } else if (Expect(cursor, u"warned")) {
    ReadWarned(cursor, plan);
  } else if (Expect(cursor, u"warnquota ")) {
    ReadWord(cursor, &plan->warnedQuotaKb);
  } else if (Expect(cursor, u"partial ")) {
    // The "-" of a whole cycle fails as a date, which leaves partial false.
    plan->partial = ReadDate(cursor, &plan->partialSince);
  } else if (Expect(cursor, u"agreed ")) {
    if (ReadInt(cursor, &plan->agreedTotalIn)) ReadInt(cursor, &plan->agreedTotalOut);
  } else if (Expect(cursor, u"allowance ")) {
    if (ReadDate(cursor, &plan->allowanceDay)) ReadWord(cursor, &plan->usedBeforeToday);
  }
}

bool IsFirstLine(LPCWSTR line) {
  LPCWSTR cursor = line;
  long long version = 0;
  return Expect(cursor, kFirstLineStart) && ReadNumber(cursor, &version) && version >= 1;
}

}  // namespace

bool ReadPlanFile(PlanState* plan) {
  FileStream* file = _wfopen(kPlanFilePath, u"r");
  if (file == nullptr) return false;
  WCHAR line[kLineUnits];
  // An empty file or another first line ends the reading here, with the state untouched.
  const bool isPlan = fgetws(line, kLineUnits, file) != nullptr && IsFirstLine(line);
  while (isPlan && fgetws(line, kLineUnits, file) != nullptr) ReadLine(line, plan);
  fclose(file);
  return isPlan;
}

int WritePlanFile(LPCWSTR text) {
  FileStream* file = _wfopen(kPlanFilePath, u"w");
  if (file == nullptr) return errno;
  // errno may still be 0 after a failure; EIO then keeps the answer from looking like success.
  int reason = fwprintf(file, u"%s", text) >= 0 ? 0 : (errno != 0 ? errno : EIO);
  // Closing flushes what is buffered, so a write error may show only now; an earlier reason is
  // kept.
  if (fclose(file) != 0 && reason == 0) reason = errno != 0 ? errno : EIO;
  return reason;
}
