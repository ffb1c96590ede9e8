#include "host/events/x11_startup.h"

#include <string_view>

#include "host/system/text_fields.h"

namespace host::x11 {

namespace {

constexpr char kTimeMark[] = "_TIME";

}  // namespace

std::uint32_t TimeOfStartupId(const std::string& startupId) {
  const std::size_t mark = startupId.rfind(kTimeMark);
  if (mark == std::string::npos) return 0;
  const std::string_view digits = std::string_view(startupId).substr(mark + sizeof kTimeMark - 1);
  return ParseDecimal<std::uint32_t>(digits).value_or(0);
}

std::string EndOfLaunchMessage(const std::string& startupId) {
  std::string message = "remove: ID=\"";
  for (const char unit : startupId) {
    if (unit == '"' || unit == '\\') message += '\\';
    message += unit;
  }
  return message + "\"";
}

}  // namespace host::x11
