// Driving the program's settings dialog on the scripted device as a user
// does, and reading what it kept in the registry file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/types.h"

namespace harness {

class ScriptedDevice;

// The open settings dialog ("About Wenlox"); none while it is closed.
HWND SettingsDialog();
HWND SettingsItem(int id);

// Each delivers its stylus events or keys now; call them from scheduled
// actions.
void PressControlA();
// A tap on the middle of the dialog's control.
void TapItem(int id);
// A tap on the combo box's arrow, which drops its list, and kListDelayMs later, once
// the list is there, a tap on its item `index`.
inline constexpr std::int64_t kListDelayMs = 100;
void ChooseListItem(int id, int index);
// The same for a combo box of any dialog.
void ChooseComboItem(HWND combo, int index);
// A tap on the taskbar's "ok".
void TapDoneButton();

// A value of the settings key in the registry file; none when it has none.
std::optional<DWORD> SettingsDword(const ScriptedDevice& device, const std::u16string& name);
// The stored target, up to its first zero unit.
std::optional<std::u16string> SettingsTarget(const ScriptedDevice& device);

}  // namespace harness
