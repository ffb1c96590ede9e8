// The default handling of messages that a window procedure passes on. It
// stands above the rest of the window system: it closes, validates and
// renames windows through their own calls.
#include <algorithm>

#include "host/windowing/paint_state.h"
#include "host/windowing/window_store.h"

namespace host::windows {

LRESULT CopyText(const std::u16string& text, WPARAM maxCount, LPARAM buffer) {
  auto* out = reinterpret_cast<char16_t*>(buffer);
  if (!out || maxCount == 0) return 0;
  std::size_t count = std::min<std::size_t>(text.size(), maxCount - 1);
  std::copy_n(text.begin(), count, out);
  out[count] = 0;
  return static_cast<LRESULT>(count);
}

}  // namespace host::windows

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  host::windows::Window* record = host::windows::FindWindowRecord(window);
  if (!record) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT:
      // A window that does not paint is taken as painted, or it would be
      // asked again and again.
      host::ValidateWindow(window);
      return 0;
    case WM_SETTEXT:
      record->title = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
      host::windows::PublishToPeers(record);
      return TRUE;
    case WM_GETTEXT:
      return host::windows::CopyText(record->title, wParam, lParam);
    default:
      return 0;
  }
}
