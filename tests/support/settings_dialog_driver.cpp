/*
 * Plays a user's stylus and keys on the settings dialog through the scripted events, and reads the
 * outcome from the registry file instead of the program's memory. The dialog and its controls are
 * looked up anew at each call, so the actions belong at times when it is open. The readers parse
 * the whole file each time and so see what it holds at that moment.
 */
#include "tests/support/settings_dialog_driver.h"

#include <cstring>

#include "host/controls/combo_box.h"
#include "host/drawing/screen.h"
#include "host/events/scripted.h"
#include "host/registry/file_format.h"
#include "host/shell/shell_records.h"
#include "platform/dialogs.h"
#include "platform/windows.h"
#include "tests/support/program_harness.h"
#include "tests/support/test_dialog.h"

namespace harness {

namespace {

// From the combo box's right edge to a point on its arrow, at scale 1.
constexpr int kArrowInset = 5;
constexpr std::u16string_view kSettingsKey = u"HKEY_CURRENT_USER\\SOFTWARE\\wenlox";

POINT Middle(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// None stands for a missing key as well as a missing value. The value is returned as a copy
// because the parsed content ends with this call.
std::optional<host::registry::Value> SettingsValue(const ScriptedDevice& device,
                                                   const std::u16string& name) {
  const host::registry::Content content =
      host::registry::ParseRegistryFile(ReadFile(device.RegistryPath()));
  const host::registry::Key* key = host::registry::FindKey(content, kSettingsKey);
  const host::registry::Value* value = key ? host::registry::FindValue(*key, name) : nullptr;
  if (!value) return std::nullopt;
  return *value;
}

}  // namespace

HWND SettingsDialog() { return FindWindowW(u"Dialog", u"About Wenlox"); }

HWND SettingsItem(int id) { return GetDlgItem(SettingsDialog(), id); }

void PressControlA() { host::scripted::PressKey('A', true); }

void TapItem(int id) { Tap(CentreOf(SettingsItem(id))); }

void ChooseListItem(int id, int index) { ChooseComboItem(SettingsItem(id), index); }

// The item's place is worked out before the list drops and is captured by value, since the second
// tap comes after this function has returned. With the field's right edge at 200, the first tap
// lands at x 195 at scale 1 and at 190 at scale 2.
void ChooseComboItem(HWND combo, int index) {
  const POINT item = Middle(host::controls::DroppedItemRect(combo, index));
  RECT field{};
  GetWindowRect(combo, &field);
  Tap(POINT{field.right - kArrowInset * host::ScreenScale(), (field.top + field.bottom) / 2});
  host::scripted::After(kListDelayMs, [item] { Tap(item); });
}

void TapDoneButton() {
  Tap(Middle(host::DoneButtonRect(host::ScreenWidth(), host::ScreenScale())));
}

std::optional<DWORD> SettingsDword(const ScriptedDevice& device, const std::u16string& name) {
  const auto value = SettingsValue(device, name);
  // A value of another length is no DWORD and counts as none.
  if (!value || value->data.size() != sizeof(DWORD)) return std::nullopt;
  DWORD number = 0;
  std::memcpy(&number, value->data.data(), sizeof number);
  return number;
}

std::optional<std::u16string> SettingsTarget(const ScriptedDevice& device) {
  const auto value = SettingsValue(device, u"connection");
  if (!value) return std::nullopt;
  std::u16string target;
  // Two bytes make a unit, low byte first: 0x47, 0x00 is "G". An odd last byte is left out, and a
  // value without data gives an empty target, not none.
  for (std::size_t index = 0; index + 1 < value->data.size(); index += 2) {
    const auto unit = static_cast<char16_t>(value->data[index] | (value->data[index + 1] << 8));
    if (unit == 0) break;
    target += unit;
  }
  return target;
}

}  // namespace harness
