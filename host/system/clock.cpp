#include "host/system/clock.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "host/system/calendar_math.h"
#include "platform/time.h"

namespace host::clock {

namespace {

struct VirtualClock {
  bool active = false;
  std::int64_t monotonicMs = 0;
  // Local time, as calendar milliseconds, at monotonic time `localSetAtMs`.
  std::int64_t localAtSetMs = 0;
  std::int64_t localSetAtMs = 0;
};

VirtualClock virtualClock;

// The zone is looked at on every call, so that a changed one shows at once:
// TZ, and the file that stands for the zone while TZ is unset. tzset runs
// only when one of them has changed, since it copies the zone's name every
// time it runs while TZ is unset.
void FollowTimeZone() {
  static bool known = false;
  static bool zoneSet = false;
  static std::string zone;
  static struct stat zoneFile {};
  const char* now = std::getenv("TZ");
  struct stat file {};
  if (stat("/etc/localtime", &file) != 0) file = {};
  const bool same = known && (now != nullptr) == zoneSet && (now == nullptr || zone == now) &&
                    file.st_ino == zoneFile.st_ino && file.st_dev == zoneFile.st_dev &&
                    file.st_mtim.tv_sec == zoneFile.st_mtim.tv_sec &&
                    file.st_mtim.tv_nsec == zoneFile.st_mtim.tv_nsec;
  if (same) return;
  tzset();
  known = true;
  zoneSet = now != nullptr;
  zone = zoneSet ? now : "";
  zoneFile = file;
}

SYSTEMTIME RealLocalTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  FollowTimeZone();
  tm local{};
  localtime_r(&now.tv_sec, &local);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(local.tm_year + 1900);
  time.wMonth = static_cast<WORD>(local.tm_mon + 1);
  time.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time.wDay = static_cast<WORD>(local.tm_mday);
  time.wHour = static_cast<WORD>(local.tm_hour);
  time.wMinute = static_cast<WORD>(local.tm_min);
  // A leap second is shown as the last second of its minute.
  time.wSecond = static_cast<WORD>(std::min(local.tm_sec, 59));
  time.wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
  return time;
}

}  // namespace

std::int64_t MonotonicMs() {
  if (virtualClock.active) return virtualClock.monotonicMs;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void UseRealClock() { virtualClock = VirtualClock{}; }

void UseVirtualClock(const SYSTEMTIME& localStart) {
  virtualClock = VirtualClock{};
  virtualClock.active = true;
  virtualClock.localAtSetMs = calendar::ToMilliseconds(localStart);
}

bool IsVirtual() { return virtualClock.active; }

void AdvanceVirtualTo(std::int64_t ms) {
  virtualClock.monotonicMs = std::max(virtualClock.monotonicMs, ms);
}

void SetVirtualLocalTime(const SYSTEMTIME& localNow) {
  virtualClock.localAtSetMs = calendar::ToMilliseconds(localNow);
  virtualClock.localSetAtMs = virtualClock.monotonicMs;
}

SYSTEMTIME LocalTime() {
  if (!virtualClock.active) return RealLocalTime();
  const std::int64_t elapsed = virtualClock.monotonicMs - virtualClock.localSetAtMs;
  return calendar::FromMilliseconds(virtualClock.localAtSetMs + elapsed);
}

}  // namespace host::clock

void GetLocalTime(SYSTEMTIME* localTime) {
  if (localTime == nullptr) return;
  *localTime = host::clock::LocalTime();
}
