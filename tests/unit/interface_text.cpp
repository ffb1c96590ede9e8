// The interface texts: each key in both languages exactly as shown, the
// language rule, and the about text once the build date is filled in.
#include "app/interface_text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "app/app_state.h"
#include "platform/format.h"

namespace {

// Compares the interface texts with a full table of expected strings and tries out the two that
// are used as format strings here, the bubble body and the about text. The texts depend on one
// piece of shared state, the language in appState.settings, so the tests set it before they ask
// for a text. Most do so through a helper that resets the state, stores the language and returns
// the text as a string of its own. The format tests then fill the text with wsprintfW and check
// the finished result, since a wrong placeholder shows only there.
std::u16string TextIn(INT language, TextKey key) {
  // The reset has to come before the language is stored, or it could undo the choice. It also
  // keeps one case's settings from reaching the next.
  ResetAppState();
  appState.settings.language = language;
  return InterfaceText(key);
}

// One row of the table: a key and its exact text in each language. A row's position must equal its
// key's value, so a new key needs its row at the same place in the table.
struct TextCase {
  TextKey key;
  const char16_t* english;
  const char16_t* russian;
};

// Every key, in the order of the keys.
const TextCase kTexts[] = {
    {TextSession, u"Session", u"Сессия"},
    {TextDay, u"Day", u"День"},
    {TextMonth, u"Month", u"Месяц"},
    {TextTotal, u"Total", u"Всего"},
    {TextIncoming, u"Incoming", u"Входящий"},
    {TextOutgoing, u"Outgoing", u"Исходящий"},
    {TextAll, u"All", u"Общий"},
    {TextTarget, u"Target", u"Цель"},
    {TextHideOffline, u"Hide offline", u"Прятать в оффлайне"},
    {TextReset, u"Reset", u"Сброс"},
    {TextTrayIcon, u"Tray icon", u"Иконка в трее"},
    {TextOnline, u"Online", u"Онлайн"},
    {TextOffline, u"Offline", u"Оффлайн"},
    {TextTaskbarPosition, u"Correct info in tskbar", u"Положение информации в таскбаре"},
    {TextClearCounters, u"Clear all counters?", u"Все счётчики обнулить?"},
    {TextRestoreTrayWarning,
     u"Init second instance of program for emergency restoring of tray icon. Continue?",
     u"Чтобы аварийно восстановить иконку в трее, нужно повторно запустить вторую копию программы. "
     u"Продолжить?"},
    {TextShowTrayIcon, u"Show tray icon?", u"Показать иконку в трее?"},
    {TextConnect, u"Connect", u"Соединить"},
    {TextDisconnect, u"Disconnect", u"Отсоединить"},
    {TextSettings, u"Settings", u"Настройки"},
    {TextExit, u"Exit", u"Выход"},
    {TextSessionLine, u"Cur.session - <b>%d</b> kB (in.%d/out.%d) ",
     u"Тек.соед. - <b>%d</b> kB (вх.%d/исх.%d) "},
    {TextOfflineHide,
     u"<b>Info offline - </b>&nbsp;&nbsp;<input type=button name='cmd:12' value='Hide'>",
     u"<b>Инфо в оффлайне - </b>&nbsp;&nbsp;<input type=button name='cmd:12' value='Спрятать'>"},
    {TextOfflineShow,
     u"<b>Info offline - </b>&nbsp;&nbsp;<input type=button name='cmd:12' value='Show'>",
     u"<b>Инфо в оффлайне - </b>&nbsp;&nbsp;<input type=button name='cmd:12' value='Показать'>"},
    {TextSeeAfterReset, u"You`ll see it after reset.", u"Вы увидите иконку после перегрузки"},
    {TextBubbleHtml,
     u"<html><body>%s<br>day - <b>%d</b> kB (in. %d/out. %d) <br>month - <b>%.2f</b> MB (in. "
     u"%.2f/out. %.2f) <br>total - <b>%.2f</b> MB(in. %.2f/out. %.2f) </p><p align=center><input "
     u"type=button name='cmd:10' value='Close'>&nbsp;<input type=button name='cmd:11' "
     u"value='%s'></body></html>",
     u"<html><body>%s<br>день - <b>%d</b> kB (вх. %d/исх. %d) <br>месяц - <b>%.2f</b> MB (вх. "
     u"%.2f/исх. %.2f) <br>всего - <b>%.2f</b> MB(вх. %.2f/исх. %.2f) </p><p align=center><input "
     u"type=button name='cmd:10' value='Закрыть'>&nbsp;<input type=button name='cmd:11' "
     u"value='%s'></body></html>"},
    {TextAbout, u"Wenlox v 2.2 beta %s (c) the Wenlox developers \r\n ",
     u"Wenlox v 2.2 beta %s (c) the Wenlox developers \r\n "},
    {TextHistory, u"History", u"История"},
    {TextLastThirtyDays, u"Last 30 days", u"Последние 30 дней"},
    {TextMonths, u"Months", u"Месяцы"},
    {TextIncomingShort, u"in", u"вх."},
    {TextOutgoingShort, u"out", u"исх."},
    {TextToday, u"today", u"сегодня"},
    {TextNoData, u"no data", u"нет данных"},
    {TextCycle, u"Cycle", u"Цикл"},
    {TextPlanLine, u"<br>plan - %.2f MB of %u MB (%u%%), %.2f MB left, %.2f MB a day%s%s",
     u"<br>тариф - %.2f MB из %u MB (%u%%), осталось %.2f MB, %.2f MB в день%s%s"},
    {TextPlanAdjusted, u", adjusted", u", исправлено"},
    {TextPlanPartial, u", partial", u", неполный"},
    {TextDataPlan, u"Data plan", u"Тарифный план"},
    {TextCycleStartsOn, u"Cycle starts on", u"Начало цикла"},
    {TextCalendarMonth, u"Calendar month", u"Календарный месяц"},
    {TextQuotaMb, u"Quota, MB", u"Лимит, MB"},
    {TextIncomingOnly, u"Incoming only", u"Только входящий"},
    {TextWarnAt, u"Warn at, %", u"Предупредить при, %"},
    {TextUsedThisCycle, u"Used this cycle, MB", u"Использовано в цикле, MB"},
    {TextSet, u"Set", u"Задать"},
    {TextResetCycle, u"Reset cycle", u"Сбросить цикл"},
    {TextResetCycleQuestion, u"Reset the cycle's counters to 0?", u"Обнулить счётчики цикла?"},
    {TextPlanWarning, u"%d%% of the plan used: %.2f MB of %u MB. %d days left: %.2f MB a day.",
     u"Использовано %d%% тарифа: %.2f MB из %u MB. Осталось дней: %d, по %.2f MB в день."},
    {TextPlanUsedUp, u"The plan is used up: %.2f MB of %u MB.",
     u"Тариф исчерпан: %.2f MB из %u MB."},
    {TextPlanWarningHtml,
     u"<html><body><p>%s</p><p align=center><input type=button name='cmd:%u' "
     u"value='Close'>%s</p></body></html>",
     u"<html><body><p>%s</p><p align=center><input type=button name='cmd:%u' "
     u"value='Закрыть'>%s</p></body></html>"},
    {TextPlanWarningDisconnect, u"&nbsp;<input type=button name='cmd:%u' value='Disconnect'>",
     u"&nbsp;<input type=button name='cmd:%u' value='Отключить'>"},
    {TextCaption, u" Wenlox", u" Wenlox"},
    {TextBubbleTitle, u"Wenlox", u"Wenlox"},
    {TextLanguageEnglish, u"English", u"English"},
    {TextLanguageRussian, u"Русский", u"Русский"},
    {TextBuildDate, u"Dec 27 2008", u"Dec 27 2008"},
};

TEST(InterfaceText, BothLanguagesExactly) {
  // Keys count up from 0, so the last key plus one is the number of rows needed. TextBuildDate
  // therefore has to stay the last key. The check is fatal because the loop relies on a complete
  // table.
  ASSERT_EQ(std::size(kTexts), TextBuildDate + 1u) << "a key without its expected texts";
  for (std::size_t index = 0; index < std::size(kTexts); ++index) {
    const TextCase& item = kTexts[index];
    // Stops at the first row out of place. One missing or swapped row would otherwise shift the
    // rows after it and bury the cause under many text mismatches.
    ASSERT_EQ(item.key, static_cast<TextKey>(index)) << "the rows follow the keys";
    SCOPED_TRACE(testing::Message() << "key " << item.key);
    // The helper returns a std::u16string, so this compares characters and not pointers.
    EXPECT_EQ(TextIn(0, item.key), item.english);
    EXPECT_EQ(TextIn(1, item.key), item.russian);
  }
}

TEST(InterfaceText, AnyNonzeroLanguageIsRussian) {
  // Only 0 selects English. The values cover the regular 1, a number just past it, a negative and
  // a large one, so a test for == 1 or > 0 in the lookup would fail here.
  for (INT language : {1, 2, -1, 1000}) {
    EXPECT_EQ(TextIn(language, TextExit), u"Выход") << language;
    EXPECT_EQ(TextIn(language, TextConnect), u"Соединить") << language;
  }
}

// The language is read at every call: a change shows at the next text.
TEST(InterfaceText, LanguageIsReadAtEveryCall) {
  ResetAppState();
  // Expects English straight after the reset, so the default language must be 0. InterfaceText is
  // called directly, since the helper would reset the state between the two calls.
  EXPECT_EQ(std::u16string(InterfaceText(TextSettings)), u"Settings");
  // Nothing but the setting changes here, with no reset or reload, so a text cached by the first
  // call would fail the next check.
  appState.settings.language = 1;
  EXPECT_EQ(std::u16string(InterfaceText(TextSettings)), u"Настройки");
}

// The eleven are a string for the first line, three integers for the day, six doubles for month
// and total, and a string for the second button's label. Both languages must keep them in this
// order, because one argument list serves both.
TEST(InterfaceText, BubbleBodyFormatsItsElevenPlaceholders) {
  const struct {
    INT language;
    const char16_t* expected;
  } cases[] = {
      {0,
       u"<html><body>FIRST<br>day - <b>34</b> kB (in. 13/out. 21) <br>month - <b>0.50</b> MB "
       u"(in. 0.25/out. 0.25) <br>total - <b>2.00</b> MB(in. 1.00/out. 1.00) </p><p "
       u"align=center><input type=button name='cmd:10' value='Close'>&nbsp;<input type=button "
       u"name='cmd:11' value='LABEL'></body></html>"},
      {1,
       u"<html><body>FIRST<br>день - <b>34</b> kB (вх. 13/исх. 21) <br>месяц - <b>0.50</b> MB "
       u"(вх. 0.25/исх. 0.25) <br>всего - <b>2.00</b> MB(вх. 1.00/исх. 1.00) </p><p "
       u"align=center><input type=button name='cmd:10' value='Закрыть'>&nbsp;<input "
       u"type=button name='cmd:11' value='LABEL'></body></html>"},
  };
  for (const auto& item : cases) {
    // wsprintfW is given no size, so the filled text and its terminator must fit in these 500
    // units. A longer translation may need a larger buffer.
    char16_t buffer[500];
    const std::u16string format = TextIn(item.language, TextBubbleHtml);
    // In each group the sum comes first, then incoming and outgoing: 34 = 13 + 21. Month and total
    // are passed as doubles to match %.2f, so 2.0 appears as 2.00.
    wsprintfW(buffer, format.c_str(), u"FIRST", 34, 13, 21, 0.5, 0.25, 0.25, 2.0, 1.0, 1.0,
              u"LABEL");
    EXPECT_EQ(std::u16string(buffer), item.expected) << item.language;
  }
}

// Filled with the build date, the about text has two lines: the version, the
// contact details and a blank; then the language's tail.
TEST(InterfaceText, AboutTextHasTwoLinesAndFitsItsBuffer) {
  for (INT language : {0, 1}) {
    SCOPED_TRACE(language);
    char16_t buffer[300];
    const std::u16string format = TextIn(language, TextAbout);
    // The date is looked up under the language that the helper has just set. Its text is the same
    // in both languages, so one expected first line serves both.
    const int written = wsprintfW(buffer, format.c_str(), InterfaceText(TextBuildDate));
    // The returned count leaves out the terminator, so it must stay below 300, not just reach it.
    EXPECT_LT(written, 300);
    const std::u16string about(buffer);
    const std::size_t lineBreak = about.find(u"\r\n");
    // Fatal because the checks below add 2 to the position: npos + 2 wraps round to 1, and they
    // would then look at the wrong part of the text.
    ASSERT_NE(lineBreak, std::u16string::npos);
    // The search resumes after the two units of the first break, so it finds only a second one.
    EXPECT_EQ(about.find(u"\r\n", lineBreak + 2), std::u16string::npos);
    EXPECT_EQ(about.substr(0, lineBreak),
              u"Wenlox v 2.2 beta Dec 27 2008 (c) the Wenlox developers ");
    // The second line is a single space, not empty: the format ends in a space after its line
    // break.
    EXPECT_EQ(about.substr(lineBreak + 2), u" ");
  }
}

}  // namespace
