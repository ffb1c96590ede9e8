#include "settings/settings_store.h"

#include "app/app_state.h"
#include "platform/registry.h"
#include "platform/windows.h"
#include "settings/plan_settings.h"
#include "settings/taskbar_position.h"

namespace {

constexpr LPCWSTR kSettingsKey = u"SOFTWARE\\wenlox";
constexpr LPCWSTR kSaveFailedText = u"Can't save new settings.";
constexpr DWORD kTargetBytes = sizeof(Settings::target);
constexpr DWORD kDwordBytes = sizeof(DWORD);

// A value of at most the buffer's size replaces its first bytes; a longer
// one is not taken. Either way the target ends within its buffer.
void ReadTarget(HKEY key, WCHAR (&target)[kTargetUnits]) {
  DWORD type = 0;
  DWORD size = kTargetBytes;
  RegQueryValueExW(key, u"connection", nullptr, &type, reinterpret_cast<BYTE*>(target), &size);
  for (WCHAR unit : target) {
    if (unit == u'\0') return;
  }
  target[kTargetUnits - 1] = u'\0';
}

// A position stored on another screen, or by hand, is brought into the
// range that this screen's slider offers.
INT StoredPosition(DWORD value) {
  return PositionWithin(static_cast<INT>(value), TaskbarPositionRange());
}

// The registry keeps "tray" inverted: 0 means the icon is shown.
DWORD StoredTray(BYTE trayIcon) { return trayIcon ? 0 : 1; }

}  // namespace

// Reads a 32-bit value into a fresh zero-filled buffer; its type is not
// looked at. False when it is absent or cannot be read.
bool ReadDword(HKEY key, LPCWSTR name, DWORD& value) {
  DWORD buffer = 0;
  DWORD type = 0;
  DWORD size = kDwordBytes;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&buffer), &size) !=
      ERROR_SUCCESS) {
    return false;
  }
  value = buffer;
  return true;
}

bool WriteDword(HKEY key, LPCWSTR name, DWORD value) {
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        kDwordBytes) == ERROR_SUCCESS;
}

// Both writers start here.
bool OpenOrCreateSettingsKey(HKEY& key) {
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    return true;
  }
  DWORD disposition = 0;
  return RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, u"", REG_OPTION_NON_VOLATILE,
                         KEY_READ | KEY_WRITE, nullptr, &key, &disposition) == ERROR_SUCCESS;
}

// A save that did not reach the registry whole is told to the user, once.
bool TellSaveFailed() {
  MessageBoxW(HWND{}, kSaveFailedText, nullptr, MB_TOPMOST | MB_ICONWARNING);
  return false;
}

void LoadSettings() {
  HKEY key{};
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return;
  }
  Settings& settings = appState.settings;
  DWORD value = 0;
  if (ReadDword(key, u"hideoff", value)) settings.hideOffline = value != 0 ? 1 : 0;
  if (ReadDword(key, u"tray", value)) settings.trayIcon = value == 0 ? 1 : 0;
  if (ReadDword(key, u"lang", value)) settings.language = static_cast<INT>(value);
  if (ReadDword(key, u"xtask", value)) settings.taskbarX = StoredPosition(value);
  if (ReadDword(key, u"tdon", value)) settings.lowerOnline = value;
  if (ReadDword(key, u"tdoff", value)) settings.lowerOffline = value;
  if (ReadDword(key, u"tuon", value)) settings.upperOnline = value;
  if (ReadDword(key, u"tuoff", value)) settings.upperOffline = value;
  if (ReadDword(key, u"maxrate", value)) settings.maxRate = value;
  if (ReadDword(key, u"history", value)) settings.history = value != 0 ? 1 : 0;
  ReadTarget(key, settings.target);
  LoadPlanSettings(key);
  RegCloseKey(key);
}

// A value that fails does not stop the ones after it.
bool SaveSettings() {
  HKEY key{};
  if (!OpenOrCreateSettingsKey(key)) return TellSaveFailed();
  const Settings& settings = appState.settings;
  bool saved =
      RegSetValueExW(key, u"connection", 0, REG_BINARY,
                     reinterpret_cast<const BYTE*>(settings.target), kTargetBytes) == ERROR_SUCCESS;
  saved = WriteDword(key, u"xtask", static_cast<DWORD>(settings.taskbarX)) && saved;
  saved = WriteDword(key, u"hideoff", static_cast<DWORD>(settings.hideOffline)) && saved;
  saved = WriteDword(key, u"tray", StoredTray(settings.trayIcon)) && saved;
  saved = WriteDword(key, u"tdon", settings.lowerOnline) && saved;
  saved = WriteDword(key, u"tdoff", settings.lowerOffline) && saved;
  saved = WriteDword(key, u"tuon", settings.upperOnline) && saved;
  saved = WriteDword(key, u"tuoff", settings.upperOffline) && saved;
  saved = WriteDword(key, u"lang", static_cast<DWORD>(settings.language)) && saved;
  RegCloseKey(key);
  return saved || TellSaveFailed();
}

bool SaveTrayShown() {
  HKEY key{};
  if (!OpenOrCreateSettingsKey(key)) return TellSaveFailed();
  const bool saved = WriteDword(key, u"tray", StoredTray(1));
  RegCloseKey(key);
  return saved || TellSaveFailed();
}
