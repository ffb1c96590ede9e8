// The counter menu of the settings dialog, built afresh at each press of a
// counter button: four submenus, Session, Day, Month and Total, each with
// Incoming, Outgoing and All, whose commands are the counters' identifiers;
// after a separator those of the data plan: the Cycle's submenu alike, and
// what is left of the plan and today's allowance by their names.
#include <iterator>

#include "app/interface_text.h"
#include "platform/menus.h"
#include "platform/windows.h"
#include "settings/settings_dialog.h"
#include "traffic/counters.h"

namespace {

struct Period {
  TextKey text;
  CounterPeriod period;
};

constexpr Period kPeriods[] = {
    {TextSession, PeriodSession}, {TextDay, PeriodDay},     {TextMonth, PeriodMonth},
    {TextTotal, PeriodTotal},     {TextCycle, PeriodCycle},
};
// The periods above the separator.
constexpr std::size_t kPeriodsOfTheCounters = 4;
constexpr CounterId kPlanCounters[] = {kPlanLeft, kTodayAllowance};

struct Direction {
  TextKey text;
  CounterDirection direction;
};

constexpr Direction kDirections[] = {
    {TextIncoming, DirectionIncoming},
    {TextOutgoing, DirectionOutgoing},
    {TextAll, DirectionAll},
};

HMENU BuildSubmenu(CounterPeriod period) {
  HMENU submenu = CreatePopupMenu();
  if (submenu == HMENU{}) return submenu;
  for (const Direction& direction : kDirections) {
    AppendMenuW(submenu, MF_STRING, MakeCounterId(period, direction.direction),
                InterfaceText(direction.text));
  }
  return submenu;
}

}  // namespace

// The submenus are made first and join the root together; until then
// each is released on its own.
HMENU BuildCounterMenu() {
  HMENU root = CreatePopupMenu();
  if (root == HMENU{}) return root;
  HMENU submenus[std::size(kPeriods)] = {};
  for (std::size_t index = 0; index < std::size(kPeriods); ++index) {
    submenus[index] = BuildSubmenu(kPeriods[index].period);
    if (submenus[index] != HMENU{}) continue;
    for (HMENU made : submenus) {
      if (made != HMENU{}) DestroyMenu(made);
    }
    DestroyMenu(root);
    return HMENU{};
  }
  for (std::size_t index = 0; index < std::size(kPeriods); ++index) {
    if (index == kPeriodsOfTheCounters) AppendMenuW(root, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(root, MF_POPUP, static_cast<UINT_PTR>(submenus[index]),
                InterfaceText(kPeriods[index].text));
  }
  for (const CounterId counter : kPlanCounters) {
    AppendMenuW(root, MF_STRING, counter, CounterName(counter));
  }
  return root;
}

void ShowCounterMenu(HWND dialog, HWND button) {
  RECT rect{};
  GetWindowRect(button, &rect);
  HMENU menu = BuildCounterMenu();
  if (menu == HMENU{}) return;
  TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, rect.left, rect.top, dialog,
                   nullptr);
  DestroyMenu(menu);
}
