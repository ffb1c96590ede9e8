#include "host/cli/settings_values.h"

#include <optional>

#include "host/system/utf8.h"
#include "platform/registry.h"

namespace host::cli {

namespace {

constexpr char16_t kSettingsKey[] = u"SOFTWARE\\wenlox";
// As the program reads its target: the buffer of its settings.
constexpr int kTargetUnits = 30;

std::optional<HKEY> OpenSettingsKey() {
  HKEY key{};
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return key;
}

// A value of four bytes, as the program reads its numbers; 0 when there
// is none.
DWORD ReadNumber(HKEY key, LPCWSTR name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
      ERROR_SUCCESS) {
    return 0;
  }
  return value;
}

}  // namespace

std::string TargetSetting() {
  const std::optional<HKEY> key = OpenSettingsKey();
  if (!key) return "";
  WCHAR target[kTargetUnits] = {};
  DWORD size = sizeof target;
  const LONG result = RegQueryValueExW(*key, u"connection", nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(target), &size);
  RegCloseKey(*key);
  if (result != ERROR_SUCCESS) return "";
  target[kTargetUnits - 1] = 0;
  return ToUtf8(target);
}

PlanSetting ReadPlanSetting() {
  const std::optional<HKEY> key = OpenSettingsKey();
  if (!key) return PlanSetting{};
  const PlanSetting setting{ReadNumber(*key, u"cycleday"), ReadNumber(*key, u"quota")};
  RegCloseKey(*key);
  return setting;
}

}  // namespace host::cli
