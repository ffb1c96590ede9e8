// Shows arbitrary bytes as the HTML body of a notification, as the shell
// does: read, laid out, painted, removed. The first byte says how the rest
// is read: as UTF-8 (even) or as UTF-16 units (odd), so that both the
// markup and every unit, unpaired surrogates included, are tried. Beyond
// not crashing, everything laid out must stand inside the bubble's body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/host.h"
#include "host/shell/shell_records.h"
#include "host/system/utf8.h"
#include "platform/shell.h"
#include "platform/windows.h"
#include "tests/support/temporary_home.h"

namespace {

constexpr CLSID kClass = {0x1, 0x2, 0x3, {0, 1, 2, 3, 4, 5, 6, 7}};

std::u16string BodyOf(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const auto* rest = reinterpret_cast<const char*>(data + 1);
  if (data[0] % 2 == 0) return host::FromUtf8(std::string_view(rest, size - 1));
  std::u16string units;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  return units;
}

bool Inside(const RECT& box, int width, int height) {
  return box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height &&
         box.left <= box.right && box.top <= box.bottom;
}

void Show(const std::u16string& html) {
  SHNOTIFICATIONDATA record{};
  record.cbStruct = SHNOTIFICATIONDATA_SIZE;
  record.dwID = 1;
  record.npPriority = SHNP_INFORM;
  record.csDuration = 10;
  record.clsid = kClass;
  record.pszHTML = html.c_str();
  record.pszTitle = u"Fuzz";
  if (SHNotificationAdd(&record) != 0 || host::Notifications().size() != 1) __builtin_trap();
  const host::NotificationRecord& shown = host::Notifications().front();
  const host::BubbleLayout& layout = shown.layout;
  const int width = layout.bounds.right - 2 * layout.bodyOrigin.x;
  const int height = layout.bounds.bottom - layout.bounds.top - layout.bodyOrigin.y;
  for (const auto& text : layout.body.texts) {
    if (text.text.empty() || !Inside(text.box, width, height)) __builtin_trap();
  }
  for (const auto& button : layout.body.buttons) {
    if (!Inside(button.box, width, height)) __builtin_trap();
  }
  UpdateWindow(shown.window);
  if (SHNotificationRemove(&kClass, 1) != 0) __builtin_trap();
}

}  // namespace

// What fontconfig and libxml2 keep for the life of the process is made
// here, before the inputs, whose leaks count; the device lives in a home of
// the target's own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const harness::ProgramHome home;
  host::DeviceConfig config;
  config.source = host::EventSourceKind::Scripted;
  host::Boot(config);
  Show(u"<b>bold</b> regular <input type=button value=b>");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Show(BodyOf(data, size));
  return 0;
}
