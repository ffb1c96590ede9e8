// The items of a dialog: its controls, found by their ids, their texts and
// the numbers in them.
#include <cstdint>
#include <limits>
#include <string>

#include "host/controls/control_state.h"
#include "host/dialogs/dialog_navigation.h"
#include "platform/dialogs.h"

namespace host::dialogs {

namespace {

// As much of a control's text as a number is read from.
constexpr int kNumberTextUnits = 64;

struct ReadNumber {
  std::int64_t value = 0;
  bool read = false;
};

// Spaces, an optional '-' when it may be signed, then the digits up to the
// first unit that is none; beyond 32 bits is no number.
ReadNumber NumberIn(const char16_t* text, bool isSigned) {
  while (*text == u' ') ++text;
  const bool negative = isSigned && *text == u'-';
  if (negative) ++text;
  const std::int64_t largest =
      isSigned ? (negative ? std::int64_t{INT32_MAX} + 1 : INT32_MAX) : std::int64_t{UINT32_MAX};
  ReadNumber number;
  for (; *text >= u'0' && *text <= u'9'; ++text) {
    number.value = number.value * 10 + (*text - u'0');
    if (number.value > largest) return ReadNumber{};
    number.read = true;
  }
  if (negative) number.value = -number.value;
  return number;
}

}  // namespace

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

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  char16_t text[host::dialogs::kNumberTextUnits] = {};
  GetDlgItemTextW(dialog, id, text, host::dialogs::kNumberTextUnits);
  const host::dialogs::ReadNumber number = host::dialogs::NumberIn(text, isSigned != FALSE);
  if (!number.read) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(number.value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  const std::string digits =
      isSigned ? std::to_string(static_cast<std::int32_t>(value)) : std::to_string(value);
  return SetDlgItemTextW(dialog, id, std::u16string(digits.begin(), digits.end()).c_str());
}
