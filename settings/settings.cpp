/*
 * Builds a fresh record by value, without touching appState.
 */
#include "settings/settings.h"

Settings DefaultSettings() {
  // Zeroing leaves the target empty, hiding off and the language English.
  Settings settings{};
  settings.trayIcon = 1;
  settings.upperOnline = kSessionAll;
  settings.upperOffline = kDayAll;
  settings.lowerOnline = kDayAll;
  settings.lowerOffline = kMonthAll;
  return settings;
}
