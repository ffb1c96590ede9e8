/*
 * Builds the warning from the inside out: first the sentence, then the optional button, then the
 * HTML body that takes both as strings. Figures and online state are read afresh on each call, and
 * nothing is kept between calls.
 */
#include "ui/plan_warning.h"

#include "app/app_state.h"
#include "app/commands.h"
#include "app/interface_text.h"
#include "plan/plan.h"
#include "platform/format.h"
#include "platform/resources.h"
#include "platform/shell_services.h"
#include "ui/notification.h"

namespace {

constexpr int kWholePercent = 100;
void WarningText(int percent, WCHAR (&text)[kPlanWarningTextUnits]) {
  const UINT quotaMb = appState.settings.quotaMb;
  // At 100 or more, only use and quota are shown; 99 still gets the percent, days left and today's
  // allowance.
  if (percent >= kWholePercent) {
    wsprintfW(text, InterfaceText(TextPlanUsedUp), NotificationMegabytes(PlanUsedKb()), quotaMb);
    return;
  }
  wsprintfW(text, InterfaceText(TextPlanWarning), percent, NotificationMegabytes(PlanUsedKb()),
            quotaMb, PlanDaysLeft(), NotificationMegabytes(PlanAllowanceTodayKb()));
}

// Offline there is nothing to hang up: no button.
void DisconnectButton(WCHAR (&button)[kPlanWarningButtonUnits]) {
  // Terminated before the early return, because the caller formats this buffer into the body even
  // when offline.
  button[0] = 0;
  if (!appState.traffic.online) return;
  wsprintfW(button, InterfaceText(TextPlanWarningDisconnect), kCommandPlanWarningDisconnect);
}

}  // namespace

void ShowPlanWarning(int percent, HWND sink) {
  WCHAR text[kPlanWarningTextUnits];
  WarningText(percent, text);
  WCHAR disconnect[kPlanWarningButtonUnits];
  DisconnectButton(disconnect);
  WCHAR html[kPlanWarningHtmlUnits];
  wsprintfW(html, InterfaceText(TextPlanWarningHtml), text, kCommandClosePlanWarning, disconnect);
  const HICON icon = LoadIconW(appState.instance, MAKEINTRESOURCEW(kIconResource));
  // The local html buffer need not outlive this call, since the shell copies it.
  PostNotification(kPlanWarningClsid, kPlanWarningId, html, InterfaceText(TextBubbleTitle), icon,
                   kPlanWarningSeconds, sink);
}
