/*
 * Reads the environment afresh on each call and keeps nothing; the first non-empty variable
 * decides alone, so LC_ALL=C gives English even beside LANG=ru_RU.
 */
#include "host/dialogs/device_language.h"

#include <cstdlib>
#include <string_view>

namespace host {

DeviceLanguage CurrentDeviceLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0') continue;
    return std::string_view(value).starts_with("ru") ? DeviceLanguage::Russian
                                                     : DeviceLanguage::English;
  }
  return DeviceLanguage::English;
}

}  // namespace host
