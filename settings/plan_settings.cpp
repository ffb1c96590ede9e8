/*
 * Loads the data plan into appState.settings and writes its numbers back. Loading uses a key that
 * LoadSettings opens and closes, and a value that cannot be read leaves its field as it stood, so
 * the defaults must be in place first. Saving opens and closes a key of its own.
 */
#include "settings/plan_settings.h"

#include "app/app_state.h"
#include "platform/format.h"
#include "platform/windows.h"
#include "settings/settings_store.h"

namespace {

constexpr int kSaidUnits = 160;

// The value, or the end of its range that it lies beyond (said once).
DWORD InRange(LPCWSTR name, DWORD value, DWORD largest) {
  // Unsigned, so only the upper end can be passed: a stored -1 reads as 4294967295 and gives
  // `largest`.
  if (value <= largest) return value;
  WCHAR said[kSaidUnits];
  wsprintfW(said, u"the registry value %s %u is beyond %u: %u is taken", name, value, largest,
            largest);
  OutputDebugStringW(said);
  return largest;
}

void ReadRanged(HKEY key, LPCWSTR name, DWORD largest, INT* field) {
  DWORD value = 0;
  if (ReadDword(key, name, value)) *field = static_cast<INT>(InRange(name, value, largest));
}

// A text of at most the buffer's size, its zero included; a longer one is
// not taken.
void ReadPath(HKEY key, LPCWSTR name, WCHAR (&path)[MAX_PATH]) {
  // Read aside, so that a failed read leaves `path` whole.
  WCHAR read[MAX_PATH] = {};
  DWORD type = 0;
  DWORD size = sizeof(read);
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(read), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ) {
    return;
  }
  // REG_SZ data may be stored without its zero; a text filling all the units loses its last one
  // here.
  read[MAX_PATH - 1] = 0;
  for (int unit = 0; unit < MAX_PATH; ++unit) path[unit] = read[unit];
}

}  // namespace

void LoadPlanSettings(HKEY key) {
  Settings& settings = appState.settings;
  ReadRanged(key, u"cycleday", kLastCycleDay, &settings.cycleDay);
  DWORD quota = 0;
  if (ReadDword(key, u"quota", quota)) settings.quotaMb = InRange(u"quota", quota, kLargestQuotaMb);
  DWORD incoming = 0;
  if (ReadDword(key, u"quotain", incoming)) settings.quotaIncoming = incoming != 0 ? 1 : 0;
  ReadRanged(key, u"warn1", kLargestPercent, &settings.warn1);
  ReadRanged(key, u"warn2", kLargestPercent, &settings.warn2);
  ReadPath(key, u"onwarn", settings.onWarn);
}

bool SavePlanSettings() {
  HKEY key{};
  if (!OpenOrCreateSettingsKey(key)) return TellSaveFailed();
  const Settings& settings = appState.settings;
  bool saved = WriteDword(key, u"cycleday", static_cast<DWORD>(settings.cycleDay));
  // The write stands before `&& saved`, so it runs even after an earlier one failed.
  saved = WriteDword(key, u"quota", settings.quotaMb) && saved;
  saved = WriteDword(key, u"quotain", static_cast<DWORD>(settings.quotaIncoming)) && saved;
  saved = WriteDword(key, u"warn1", static_cast<DWORD>(settings.warn1)) && saved;
  saved = WriteDword(key, u"warn2", static_cast<DWORD>(settings.warn2)) && saved;
  RegCloseKey(key);
  return saved || TellSaveFailed();
}
