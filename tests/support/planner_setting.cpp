/*
 * Stores a text value under the machine's planner key, opening the key or creating it when it is
 * absent.
 */
#include "tests/support/planner_setting.h"

#include "platform/registry.h"

namespace harness {

void SetPlannerInternetEntry(const std::u16string& entry) {
  HKEY key{};
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Comm\\Planner", 0, nullptr, REG_OPTION_NON_VOLATILE,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
  // The size is in bytes and includes the terminating zero: four characters give 10.
  RegSetValueExW(key, u"Internet", 0, REG_SZ, reinterpret_cast<const BYTE*>(entry.c_str()),
                 static_cast<DWORD>((entry.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

}  // namespace harness
