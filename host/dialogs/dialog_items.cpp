// The items of a dialog: its controls, found by their ids.
#include "host/controls/control_state.h"
#include "host/dialogs/dialog_navigation.h"
#include "platform/dialogs.h"

namespace host::dialogs {

HWND ItemOf(HWND dialog, int id) {
  for (const windows::Window* child : windows::ChildrenOf(dialog)) {
    if (controls::ControlId(child->handle) == static_cast<WORD>(id)) return child->handle;
  }
  return HWND{};
}

}  // namespace host::dialogs

HWND GetDlgItem(HWND dialog, int id) {
  if (!host::windows::FindWindowRecord(dialog)) return HWND{};
  HWND item = host::dialogs::ItemOf(dialog, id);
  if (item == HWND{}) SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return item;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item != HWND{} ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  buffer[0] = 0;
  HWND item = GetDlgItem(dialog, id);
  if (item == HWND{}) return 0;
  return static_cast<UINT>(GetWindowTextW(item, buffer, maxCount));
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item != HWND{} ? SendMessageW(item, message, wParam, lParam) : 0;
}
