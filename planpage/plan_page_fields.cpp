// What the data plan's page shows when it opens, and what its OK and its
// Set take.
#include <algorithm>

#include "app/app_state.h"
#include "app/interface_text.h"
#include "plan/plan.h"
#include "planpage/plan_page.h"
#include "platform/control_messages.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/shell_services.h"
#include "platform/windows.h"
#include "settings/plan_settings.h"

namespace {

constexpr DWORD kKilobytesPerMegabyte = 1024;
constexpr int kDayUnits = 4;

struct Label {
  int item;
  TextKey text;
};

constexpr Label kLabels[] = {
    {kCycleDayLabel, TextCycleStartsOn},  {kQuotaLabel, TextQuotaMb},
    {kIncomingOnlyBox, TextIncomingOnly}, {kWarnLabel, TextWarnAt},
    {kUsedLabel, TextUsedThisCycle},      {kSetUsedButton, TextSet},
    {kResetCycleButton, TextResetCycle},
};

// Typing stops at as many digits as the field's largest value has.
struct NumberField {
  int item;
  WPARAM digits;
};

constexpr NumberField kNumberFields[] = {
    {kQuotaField, 7},
    {kFirstWarnField, 3},
    {kSecondWarnField, 3},
    {kUsedField, 7},
};

void FillCycleDays(HWND dialog) {
  SendDlgItemMessageW(dialog, kCycleDayList, CB_ADDSTRING, 0,
                      reinterpret_cast<LPARAM>(InterfaceText(TextCalendarMonth)));
  for (DWORD day = 1; day <= kLastCycleDay; ++day) {
    WCHAR text[kDayUnits];
    wsprintfW(text, u"%u", day);
    SendDlgItemMessageW(dialog, kCycleDayList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  SendDlgItemMessageW(dialog, kCycleDayList, CB_SETCURSEL,
                      static_cast<WPARAM>(appState.settings.cycleDay), 0);
}

void ShowValues(HWND dialog) {
  const Settings& settings = appState.settings;
  SetDlgItemInt(dialog, kQuotaField, settings.quotaMb, FALSE);
  SendDlgItemMessageW(dialog, kIncomingOnlyBox, BM_SETCHECK,
                      settings.quotaIncoming != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  SetDlgItemInt(dialog, kFirstWarnField, static_cast<UINT>(settings.warn1), FALSE);
  SetDlgItemInt(dialog, kSecondWarnField, static_cast<UINT>(settings.warn2), FALSE);
  ShowUsedThisCycle(dialog);
}

// Without a plan in force there is no cycle to correct or to reset; a plan
// set on the page is in force from its OK on.
void EnableCycleChanges(HWND dialog) {
  const BOOL inForce = PlanActive() ? TRUE : FALSE;
  for (const int item : {kUsedField, kSetUsedButton, kResetCycleButton}) {
    EnableWindow(GetDlgItem(dialog, item), inForce);
  }
}

DWORD NumberIn(HWND dialog, int item, DWORD largest) {
  return std::min<DWORD>(GetDlgItemInt(dialog, item, nullptr, FALSE), largest);
}

}  // namespace

// The caption goes first, so that the taskbar shows it as the page opens.
void ShowPlanPage(HWND dialog) {
  SetWindowTextW(dialog, InterfaceText(TextDataPlan));
  LayOutFullScreenPage(dialog);
  for (const Label& label : kLabels) SetDlgItemTextW(dialog, label.item, InterfaceText(label.text));
  for (const NumberField& field : kNumberFields) {
    SendDlgItemMessageW(dialog, field.item, EM_LIMITTEXT, field.digits, 0);
  }
  FillCycleDays(dialog);
  ShowValues(dialog);
  EnableCycleChanges(dialog);
}

void ShowUsedThisCycle(HWND dialog) {
  SetDlgItemInt(dialog, kUsedField, PlanUsedKb() / kKilobytesPerMegabyte, FALSE);
}

// The operator's figure becomes what the cycle used; the counters stay as
// they counted, and the difference is the correction.
void TakeUsedThisCycle(HWND dialog) {
  SetPlanUsedKb(NumberIn(dialog, kUsedField, kLargestQuotaMb) * kKilobytesPerMegabyte);
  ShowUsedThisCycle(dialog);
}

// A new start day rebuilds the cycle from the daily history; a plan set
// where there was none begins as at a start, from the plan file if it
// holds this cycle.
void TakePlanPage(HWND dialog) {
  Settings& settings = appState.settings;
  const bool wasInForce = PlanActive();
  const auto chosenDay = SendDlgItemMessageW(dialog, kCycleDayList, CB_GETCURSEL, 0, 0);
  const int cycleDay = static_cast<int>(std::clamp<LRESULT>(chosenDay, 0, kLastCycleDay));
  settings.quotaMb = NumberIn(dialog, kQuotaField, kLargestQuotaMb);
  settings.quotaIncoming =
      SendDlgItemMessageW(dialog, kIncomingOnlyBox, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  settings.warn1 = static_cast<INT>(NumberIn(dialog, kFirstWarnField, kLargestPercent));
  settings.warn2 = static_cast<INT>(NumberIn(dialog, kSecondWarnField, kLargestPercent));
  if (!wasInForce) {
    settings.cycleDay = cycleDay;
    LoadPlan();
  } else if (cycleDay != settings.cycleDay) {
    ChangeCycleDay(cycleDay);
  }
  SavePlanSettings();
  SavePlan();
}
