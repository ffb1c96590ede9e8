#include "ui/statistics_bubble.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/interface_text.h"
#include "plan/plan.h"
#include "platform/format.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/shell_services.h"
#include "ui/notification.h"

namespace {

constexpr DWORD Kilobytes(DWORD bytes) { return bytes >> 10; }

// The counters are kept signed; the bubble adds them as 32-bit words.
constexpr DWORD Word(INT counter) { return static_cast<DWORD>(counter); }

int Integer(DWORD kilobytes) { return static_cast<int>(kilobytes); }

// Where the body's total line ends and the buttons begin.
constexpr char16_t kBeforeTheButtons[] = u" </p><p";
constexpr int kPlanLineUnits = 200;

// Where `part` begins in `text`, or its end.
std::size_t FindText(LPCWSTR text, LPCWSTR part) {
  const std::u16string_view whole(text);
  const std::size_t at = whole.find(part);
  return at == std::u16string_view::npos ? whole.size() : at;
}

LPCWSTR FirstPart(LPCWSTR sessionLine) {
  if (appState.traffic.online) return sessionLine;
  return InterfaceText(appState.settings.hideOffline != 0 ? TextOfflineShow : TextOfflineHide);
}

// The plan's line, with a quota: used of the quota, left, today's allowance.
void FormatPlanLine(WCHAR (&line)[kPlanLineUnits]) {
  const DWORD used = PlanUsedKb();
  const DWORD quota = PlanQuotaKb();
  const auto percent = static_cast<UINT>(std::uint64_t{used} * 100 / quota);
  wsprintfW(line, InterfaceText(TextPlanLine), NotificationMegabytes(used),
            appState.settings.quotaMb, percent, NotificationMegabytes(PlanLeftKb()),
            NotificationMegabytes(PlanAllowanceTodayKb()),
            appState.plan.adjustmentKb != 0 ? InterfaceText(TextPlanAdjusted) : u"",
            appState.plan.partial ? InterfaceText(TextPlanPartial) : u"");
}

// With a quota, the plan's line goes after the total's, before the
// buttons.
void InsertPlanLine(WCHAR (&html)[kBubbleHtmlUnits]) {
  if (!PlanActive() || PlanQuotaKb() == 0) return;
  WCHAR line[kPlanLineUnits];
  FormatPlanLine(line);
  using Units = std::char_traits<char16_t>;
  const std::size_t at = FindText(html, kBeforeTheButtons);
  const std::size_t lineLength = Units::length(line);
  const std::size_t tailLength = Units::length(html + at);
  if (at + lineLength + tailLength >= kBubbleHtmlUnits) return;
  Units::move(html + at + lineLength, html + at, tailLength + 1);
  Units::copy(html + at, line, lineLength);
}

}  // namespace

// The session line adds the two directions after shifting each; the
// figures of all traffic shift the sum of what the counters do not hold of
// the session yet.
void ShowStatisticsBubble() {
  const TrafficState& traffic = appState.traffic;
  const DWORD sessionSentKb = Kilobytes(traffic.sessionSent);
  const DWORD sessionReceivedKb = Kilobytes(traffic.sessionReceived);
  WCHAR sessionLine[kSessionLineUnits];
  wsprintfW(sessionLine, InterfaceText(TextSessionLine), Integer(sessionSentKb + sessionReceivedKb),
            Integer(sessionReceivedKb), Integer(sessionSentKb));
  const LPCWSTR buttonLabel = InterfaceText(traffic.online ? TextDisconnect : TextConnect);
  const DWORD sent = traffic.unfoldedSent, received = traffic.unfoldedReceived;
  const DWORD sentKb = Kilobytes(sent), receivedKb = Kilobytes(received);
  const DWORD sessionKb = Kilobytes(sent + received);

  WCHAR html[kBubbleHtmlUnits];
  wsprintfW(html, InterfaceText(TextBubbleHtml), FirstPart(sessionLine),
            Integer(Word(traffic.dayOut) + Word(traffic.dayIn) + sessionKb),
            Integer(Word(traffic.dayIn) + receivedKb), Integer(Word(traffic.dayOut) + sentKb),
            NotificationMegabytes(Word(traffic.monthOut) + sessionKb + Word(traffic.monthIn)),
            NotificationMegabytes(Word(traffic.monthIn) + receivedKb),
            NotificationMegabytes(Word(traffic.monthOut) + sentKb),
            NotificationMegabytes(Word(traffic.totalIn) + sessionKb + Word(traffic.totalOut)),
            NotificationMegabytes(Word(traffic.totalIn) + receivedKb),
            NotificationMegabytes(Word(traffic.totalOut) + sentKb), buttonLabel);
  InsertPlanLine(html);
  const HICON icon = LoadIconW(appState.instance, MAKEINTRESOURCEW(kIconResource));
  PostBubble(html, InterfaceText(TextBubbleTitle), icon, kBubbleSeconds, appState.mainWindow);
}

void PostBubble(LPCWSTR html, LPCWSTR title, HICON icon, DWORD durationSeconds, HWND sink) {
  PostNotification(kBubbleClsid, kBubbleId, html, title, icon, durationSeconds, sink);
}
