// The interface texts in English and Russian.
#pragma once

#include "platform/types.h"

enum TextKey {
  // Bilingual: English when `language` is 0, Russian otherwise.
  TextSession,
  TextDay,
  TextMonth,
  TextTotal,
  TextIncoming,
  TextOutgoing,
  TextAll,
  TextTarget,
  TextHideOffline,
  TextReset,
  TextTrayIcon,
  TextOnline,
  TextOffline,
  TextTaskbarPosition,
  TextClearCounters,
  TextRestoreTrayWarning,
  TextShowTrayIcon,
  TextConnect,
  TextDisconnect,
  TextSettings,
  TextExit,
  TextSessionLine,
  TextOfflineHide,
  TextOfflineShow,
  TextSeeAfterReset,
  TextBubbleHtml,
  TextAbout,
  TextHistory,
  TextLastThirtyDays,
  TextMonths,
  TextIncomingShort,
  TextOutgoingShort,
  TextToday,
  TextNoData,
  TextPlanWarning,
  TextPlanUsedUp,
  TextPlanWarningHtml,
  TextPlanWarningDisconnect,
  // The same in both languages.
  TextCaption,
  TextBubbleTitle,
  TextLanguageEnglish,
  TextLanguageRussian,
  TextBuildDate,
};

// The key's text in the current language; a constant string.
LPCWSTR InterfaceText(TextKey key);
