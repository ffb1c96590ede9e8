#include "settings/settings.h"

namespace {

// Faster than most links a handheld or a desktop has; a user with a faster
// one raises it in the registry.
constexpr DWORD kDefaultMaxRateMbits = 1000;
constexpr INT kDefaultFirstWarning = 75;
constexpr INT kDefaultSecondWarning = 90;

}  // namespace

Settings DefaultSettings() {
  Settings settings{};
  settings.trayIcon = 1;
  settings.upperOnline = kSessionAll;
  settings.upperOffline = kDayAll;
  settings.lowerOnline = kDayAll;
  settings.lowerOffline = kMonthAll;
  settings.maxRate = kDefaultMaxRateMbits;
  settings.history = 1;
  settings.warn1 = kDefaultFirstWarning;
  settings.warn2 = kDefaultSecondWarning;
  return settings;
}
