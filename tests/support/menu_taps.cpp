/*
 * Schedules a scripted step that looks the item up only when its time comes, so the menu need not
 * be open yet when the tap is arranged.
 */
#include "tests/support/menu_taps.h"

#include <gtest/gtest.h>

#include "host/events/scripted.h"
#include "host/menus/open_menus.h"
#include "host/system/utf8.h"
#include "platform/windows.h"

namespace harness {

namespace {

void CloseEveryLevel() {
  // The count is taken once, so Escape is pressed once per level open at the start.
  for (std::size_t level = host::OpenMenuLevels().size(); level > 0; --level) {
    host::scripted::PressKey(VK_ESCAPE);
  }
}

}  // namespace

void TapMenuItemAt(std::int64_t timeMs, const std::u16string& text) {
  host::scripted::At(timeMs, [text] {
    POINT centre{};
    if (!host::FindOpenMenuItem(text, &centre)) {
      ADD_FAILURE() << "no open menu item reads \"" << host::ToUtf8(text) << "\"";
      CloseEveryLevel();
      return;
    }
    host::scripted::StylusDown(centre.x, centre.y);
    host::scripted::StylusUp(centre.x, centre.y);
  });
}

}  // namespace harness
