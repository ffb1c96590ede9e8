#include "app/interface_text.h"

#include <iterator>

#include "app/language.h"

namespace {

struct TextRow {
  TextKey key;
  BilingualText text;
};

// Texts shown alike in both languages carry the same string twice.
constexpr BilingualText Common(LPCWSTR text) { return {text, text}; }

constexpr TextRow kTexts[] = {
    {TextSession, {u"Session", u"Сессия"}},
    {TextDay, {u"Day", u"День"}},
    {TextMonth, {u"Month", u"Месяц"}},
    {TextTotal, {u"Total", u"Всего"}},
    {TextIncoming, {u"Incoming", u"Входящий"}},
    {TextOutgoing, {u"Outgoing", u"Исходящий"}},
    {TextAll, {u"All", u"Общий"}},
    {TextTarget, {u"Target", u"Цель"}},
    {TextHideOffline, {u"Hide offline", u"Прятать в оффлайне"}},
    {TextReset, {u"Reset", u"Сброс"}},
    {TextTrayIcon, {u"Tray icon", u"Иконка в трее"}},
    {TextOnline, {u"Online", u"Онлайн"}},
    {TextOffline, {u"Offline", u"Оффлайн"}},
    {TextTaskbarPosition, {u"Correct info in tskbar", u"Положение информации в таскбаре"}},
    {TextClearCounters, {u"Clear all counters?", u"Все счётчики обнулить?"}},
    {TextRestoreTrayWarning,
     {u"Init second instance of program for emergency restoring of tray icon. Continue?",
      u"Чтобы аварийно восстановить иконку в трее, нужно повторно запустить вторую копию "
      u"программы. Продолжить?"}},
    {TextShowTrayIcon, {u"Show tray icon?", u"Показать иконку в трее?"}},
    {TextConnect, {u"Connect", u"Соединить"}},
    {TextDisconnect, {u"Disconnect", u"Отсоединить"}},
    {TextSettings, {u"Settings", u"Настройки"}},
    {TextExit, {u"Exit", u"Выход"}},
    {TextSessionLine,
     {u"Cur.session - <b>%d</b> kB (in.%d/out.%d) ", u"Тек.соед. - <b>%d</b> kB (вх.%d/исх.%d) "}},
    {TextOfflineHide,
     {u"<b>Info offline - </b>&nbsp;&nbsp;<input type=button name='cmd:12' value='Hide'>",
      u"<b>Инфо в оффлайне - </b>&nbsp;&nbsp;<input type=button name='cmd:12' value='Спрятать'>"}},
    {TextOfflineShow,
     {u"<b>Info offline - </b>&nbsp;&nbsp;<input type=button name='cmd:12' value='Show'>",
      u"<b>Инфо в оффлайне - </b>&nbsp;&nbsp;<input type=button name='cmd:12' value='Показать'>"}},
    {TextSeeAfterReset, {u"You`ll see it after reset.", u"Вы увидите иконку после перегрузки"}},
    {TextBubbleHtml,
     {u"<html><body>%s<br>day - <b>%d</b> kB (in. %d/out. %d) <br>month - <b>%.2f</b> MB (in. "
      u"%.2f/out. %.2f) <br>total - <b>%.2f</b> MB(in. %.2f/out. %.2f) </p><p "
      u"align=center><input type=button name='cmd:10' value='Close'>&nbsp;<input type=button "
      u"name='cmd:11' value='%s'></body></html>",
      u"<html><body>%s<br>день - <b>%d</b> kB (вх. %d/исх. %d) <br>месяц - <b>%.2f</b> MB (вх. "
      u"%.2f/исх. %.2f) <br>всего - <b>%.2f</b> MB(вх. %.2f/исх. %.2f) </p><p "
      u"align=center><input type=button name='cmd:10' value='Закрыть'>&nbsp;<input "
      u"type=button name='cmd:11' value='%s'></body></html>"}},
    // The version with the build date, the contact details, a blank and a line
    // break, then the tail of the language, which is one blank in both.
    {TextAbout, Common(u"Wenlox v 2.2 beta %s (c) the Wenlox developers \r\n ")},
    {TextHistory, {u"History", u"История"}},
    {TextLastThirtyDays, {u"Last 30 days", u"Последние 30 дней"}},
    {TextMonths, {u"Months", u"Месяцы"}},
    {TextIncomingShort, {u"in", u"вх."}},
    {TextOutgoingShort, {u"out", u"исх."}},
    {TextToday, {u"today", u"сегодня"}},
    {TextNoData, {u"no data", u"нет данных"}},
    {TextCycle, {u"Cycle", u"Цикл"}},
    // The bubble's line of the data plan: used, the quota, the percentage,
    // left, today's allowance, then the marks below.
    {TextPlanLine,
     {u"<br>plan - %.2f MB of %u MB (%u%%), %.2f MB left, %.2f MB a day%s%s",
      u"<br>тариф - %.2f MB из %u MB (%u%%), осталось %.2f MB, %.2f MB в день%s%s"}},
    {TextPlanAdjusted, {u", adjusted", u", исправлено"}},
    {TextPlanPartial, {u", partial", u", неполный"}},
    {TextDataPlan, {u"Data plan", u"Тарифный план"}},
    {TextCycleStartsOn, {u"Cycle starts on", u"Начало цикла"}},
    {TextCalendarMonth, {u"Calendar month", u"Календарный месяц"}},
    {TextQuotaMb, {u"Quota, MB", u"Лимит, MB"}},
    {TextIncomingOnly, {u"Incoming only", u"Только входящий"}},
    {TextWarnAt, {u"Warn at, %", u"Предупредить при, %"}},
    {TextUsedThisCycle, {u"Used this cycle, MB", u"Использовано в цикле, MB"}},
    {TextSet, {u"Set", u"Задать"}},
    {TextResetCycle, {u"Reset cycle", u"Сбросить цикл"}},
    {TextResetCycleQuestion, {u"Reset the cycle's counters to 0?", u"Обнулить счётчики цикла?"}},
    // The plan's warning: the percent, the MB used, the quota's MB, the days
    // left with today and the MB of a day; at 100%, the two figures alone.
    {TextPlanWarning,
     {u"%d%% of the plan used: %.2f MB of %u MB. %d days left: %.2f MB a day.",
      u"Использовано %d%% тарифа: %.2f MB из %u MB. Осталось дней: %d, по %.2f MB в день."}},
    {TextPlanUsedUp,
     {u"The plan is used up: %.2f MB of %u MB.", u"Тариф исчерпан: %.2f MB из %u MB."}},
    // The text, the Close button's command, then the Disconnect button or
    // nothing.
    {TextPlanWarningHtml,
     {u"<html><body><p>%s</p><p align=center><input type=button name='cmd:%u' "
      u"value='Close'>%s</p></body></html>",
      u"<html><body><p>%s</p><p align=center><input type=button name='cmd:%u' "
      u"value='Закрыть'>%s</p></body></html>"}},
    {TextPlanWarningDisconnect,
     {u"&nbsp;<input type=button name='cmd:%u' value='Disconnect'>",
      u"&nbsp;<input type=button name='cmd:%u' value='Отключить'>"}},
    {TextCaption, Common(u" Wenlox")},
    {TextBubbleTitle, Common(u"Wenlox")},
    {TextLanguageEnglish, Common(u"English")},
    {TextLanguageRussian, Common(u"Русский")},
    {TextBuildDate, Common(u"Dec 27 2008")},
};

// The rows stand in the order of the keys, so that a key is its row's index.
constexpr bool RowsFollowKeys() {
  for (std::size_t index = 0; index < std::size(kTexts); ++index) {
    // If the rows of TextDay and TextMonth were swapped, index 1 would hold key 2 and the build
    // would stop.
    if (kTexts[index].key != static_cast<TextKey>(index)) return false;
  }
  // The loop alone would accept a table that lacks its last rows, so the size is compared too:
  // TextBuildDate is 31, which asks for 32 rows. This line has to name the last key of the
  // enumeration.
  return std::size(kTexts) == TextBuildDate + 1;
}
static_assert(RowsFollowKeys(), "every key has its row, in the order of the keys");

}  // namespace

LPCWSTR InterfaceText(TextKey key) {
  // A key outside the table gives an empty string, not null, so a caller can use the result
  // without a check. The sign is tested before the cast, which would turn a negative key into a
  // huge index.
  if (key < 0 || static_cast<std::size_t>(key) >= std::size(kTexts)) return u"";
  return InCurrentLanguage(kTexts[key].text);
}
