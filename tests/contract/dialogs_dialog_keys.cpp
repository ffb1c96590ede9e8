// The dialog manager's keys: Tab and Shift+Tab along the tab stops in
// template order, the arrows within a group (checking the radio buttons
// they reach), Space on the focused button, Enter as IDOK and Escape as
// IDCANCEL.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "host/events/scripted.h"
#include "host/windowing/input.h"
#include "platform/control_messages.h"
#include "tests/support/message_log.h"
#include "tests/support/test_dialog.h"

namespace {

using harness::CommandFrom;
using harness::DialogMessage;
using harness::TestDialog;

class DialogKeys : public message_log::ScriptedBoot {};

constexpr char kKeysDialog[] = R"(
1 DIALOG 0, 20, 156, 100
STYLE DS_SETFONT | WS_POPUP
FONT 8, "MS Shell Dlg"
BEGIN
    PUSHBUTTON      "First",10,7,7,60,12
    LTEXT           "Label",11,7,24,60,8
    AUTOCHECKBOX    "Box",12,7,36,60,10
    AUTORADIOBUTTON "One",13,7,50,40,10
    AUTORADIOBUTTON "Two",14,50,50,40,10
    COMBOBOX        15,7,64,80,40,CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP
END
)";

constexpr int kIds[] = {10, 11, 12, 13, 14, 15};

struct Key {
  UINT key;
  bool shift = false;
};

struct KeyRun {
  std::vector<int> focus;  // the focused control's id after each key
  std::vector<DialogMessage> commands;
  std::map<int, HWND> items;
};

// Presses the keys one after the other with the dialog's first tab stop
// focused, then ends the dialog.
KeyRun PressKeys(const std::vector<Key>& keys) {
  TestDialog dialog(kKeysDialog);
  KeyRun run;
  dialog.React([&run](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message != WM_INITDIALOG) return std::nullopt;
    for (int id : kIds) run.items[id] = GetDlgItem(window, id);
    return TRUE;
  });
  std::int64_t at = 1000;
  for (const Key& key : keys) {
    host::scripted::At(at, [key] {
      if (key.shift) host::input::DeliverKey(VK_SHIFT, true);
      host::scripted::PressKey(key.key);
      if (key.shift) host::input::DeliverKey(VK_SHIFT, false);
    });
    host::scripted::At(at + 50, [&run] {
      int id = 0;
      for (const auto& [itemId, window] : run.items) {
        if (window == GetFocus()) id = itemId;
      }
      run.focus.push_back(id);
    });
    at += 100;
  }
  host::scripted::At(at, [&dialog] { EndDialog(dialog.window(), 1); });
  dialog.Run();
  run.commands = dialog.Received(WM_COMMAND);
  return run;
}

// The label is no tab stop, and neither are the radio buttons.
TEST_F(DialogKeys, TabAndShiftTabGoAlongTheTabStopsAndWrapAround) {
  const KeyRun run = PressKeys({{VK_TAB}, {VK_TAB}, {VK_TAB}, {VK_TAB, true}, {VK_TAB, true}});
  EXPECT_EQ(run.focus, (std::vector<int>{12, 15, 10, 15, 12}));
}

// The label's WS_GROUP starts the group of the box and the radio buttons,
// the combo box's the next. From the box, Down reaches the radio buttons
// and checks each as a tap would, then wraps around to the box (the label
// takes no focus).
TEST_F(DialogKeys, TheArrowsMoveWithinTheGroupAndCheckTheRadioButtons) {
  const KeyRun run = PressKeys({{VK_TAB}, {VK_DOWN}, {VK_DOWN}, {VK_DOWN}, {VK_UP}});
  EXPECT_EQ(run.focus, (std::vector<int>{12, 13, 14, 12, 14}));
  const std::vector<DialogMessage> expected = {
      CommandFrom(run.items.at(13), 13, BN_CLICKED),
      CommandFrom(run.items.at(14), 14, BN_CLICKED),
      CommandFrom(run.items.at(14), 14, BN_CLICKED),
  };
  EXPECT_EQ(run.commands, expected);
}

TEST_F(DialogKeys, SpaceClicksTheFocusedButtonAndEnterAndEscapeAreOkAndCancel) {
  const KeyRun run = PressKeys({{VK_SPACE}, {VK_RETURN}, {VK_ESCAPE}});
  const std::vector<DialogMessage> expected = {
      CommandFrom(run.items.at(10), 10, BN_CLICKED),
      DialogMessage{WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0},
      DialogMessage{WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0},
  };
  EXPECT_EQ(run.commands, expected);
}

}  // namespace
