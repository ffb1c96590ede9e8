// A control of a class that the caller registered, named by its template
// as the history page names its charts: the dialog makes it as a child
// with the template's id and place, gives it the focus as the first tab
// stop, its stylus events and, when it asks for them, the arrows; the
// dialog's font is there for it to draw with.
#include <gtest/gtest.h>

#include <vector>

#include "host/events/scripted.h"
#include "platform/control_messages.h"
#include "platform/gdi.h"
#include "tests/support/case_names.h"
#include "tests/support/message_log.h"
#include "tests/support/test_dialog.h"

namespace {

using harness::DialogMessage;
using harness::TestDialog;

class CustomControls : public message_log::ScriptedBoot {};

// The recording windows' class, which message_log registers, stands for
// the caller's own.
constexpr char kChartDialog[] = R"(
1 DIALOG 0, 0, 156, 100
STYLE DS_SETFONT | WS_POPUP
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT           "Label",10,7,7,60,8
    CONTROL         "",20,"Recording",WS_TABSTOP,8,16,140,64
    PUSHBUTTON      "OK",30,99,84,50,12
END
)";

constexpr int kChart = 20;
constexpr int kButton = 30;

// What the chart received while the dialog ran, and where it was.
struct ChartRun {
  HWND chart{};
  HWND button{};
  HWND focusAtStart{};
  std::vector<message_log::Received> received;
  std::vector<DialogMessage> commands;
  HWND focusAtEnd{};
};

// Runs the dialog, the chart answering WM_GETDLGCODE with `dialogCode`; at
// 1000 ms `act` (with the chart), then the dialog ends.
template <typename Act>
ChartRun RunChart(LRESULT dialogCode, Act act) {
  TestDialog dialog(kChartDialog);
  ChartRun run;
  message_log::React([dialogCode](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_GETDLGCODE) return dialogCode;
    return std::nullopt;
  });
  dialog.React([&run](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message != WM_INITDIALOG) return std::nullopt;
    run.chart = GetDlgItem(window, kChart);
    run.button = GetDlgItem(window, kButton);
    return TRUE;
  });
  host::scripted::At(500, [&run] {
    run.focusAtStart = GetFocus();
    message_log::ClearLog();
  });
  host::scripted::At(1000, [&run, act] { act(run.chart); });
  host::scripted::At(1500, [&] {
    run.focusAtEnd = GetFocus();
    EndDialog(dialog.window(), 1);
  });
  dialog.Run();
  run.received = message_log::Recorded();
  run.commands = dialog.Received(WM_COMMAND);
  return run;
}

std::vector<UINT> KeysDown(const ChartRun& run) {
  std::vector<UINT> keys;
  for (const message_log::Received& entry : run.received) {
    if (entry.window == run.chart && entry.message == WM_KEYDOWN) keys.push_back(entry.wParam);
  }
  return keys;
}

TEST_F(CustomControls, TheTemplatesClassMakesAChildWithItsIdAndPlaceThatPaints) {
  TestDialog dialog(kChartDialog);
  HWND chart{};
  HWND parent{};
  RECT client{};
  dialog.React([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message != WM_INITDIALOG) return std::nullopt;
    chart = GetDlgItem(window, kChart);
    parent = GetParent(chart);
    GetClientRect(chart, &client);
    return TRUE;
  });
  host::scripted::At(500, [&] { EndDialog(dialog.window(), 1); });
  dialog.Run();
  ASSERT_NE(chart, HWND{});
  EXPECT_EQ(parent, dialog.window());
  // 140 by 64 dialog units of the 8-point font's 6 by 13 pixel base unit.
  EXPECT_EQ(client.right, 210);
  EXPECT_EQ(client.bottom, 104);
  std::vector<UINT> messages;
  for (const message_log::Received& entry : message_log::Recorded({WM_CREATE, WM_PAINT})) {
    if (entry.window == chart) messages.push_back(entry.message);
  }
  EXPECT_EQ(messages, (std::vector<UINT>{WM_CREATE, WM_PAINT}));
}

// The label takes no focus, so the chart, the first tab stop, has it.
TEST_F(CustomControls, AsTheFirstTabStopItHasTheFocusAndGetsTheStylusInItsOwnCoordinates) {
  const ChartRun run = RunChart(0, [](HWND chart) {
    RECT rect{};
    GetWindowRect(chart, &rect);
    harness::Tap(POINT{rect.left + 30, rect.top + 40});
  });
  EXPECT_EQ(run.focusAtStart, run.chart);
  std::vector<LPARAM> presses;
  for (const message_log::Received& entry : run.received) {
    if (entry.window == run.chart && entry.message == WM_LBUTTONDOWN)
      presses.push_back(entry.lParam);
  }
  EXPECT_EQ(presses, (std::vector<LPARAM>{MAKELPARAM(30, 40)}));
}

struct ArrowCase {
  const char* name;
  LRESULT dialogCode;
  std::vector<UINT> keysDown;  // what reaches the chart
  friend void PrintTo(const ArrowCase& row, std::ostream* out) { *out << row.name; }
};

class Arrows : public CustomControls, public testing::WithParamInterface<ArrowCase> {};

// A chart that wants the arrows gets them; Enter, Escape and Tab (to the
// button) stay the dialog manager's either way.
TEST_P(Arrows, ReachTheChartOnlyWhenItAsksForThem) {
  const ChartRun run = RunChart(GetParam().dialogCode, [](HWND) {
    for (UINT key : {VK_LEFT, VK_RIGHT, VK_RETURN, VK_ESCAPE, VK_TAB}) {
      host::scripted::PressKey(key);
    }
  });
  EXPECT_EQ(KeysDown(run), GetParam().keysDown);
  const std::vector<DialogMessage> expected = {
      DialogMessage{WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0},
      DialogMessage{WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0},
  };
  EXPECT_EQ(run.commands, expected);
  EXPECT_EQ(run.focusAtEnd, run.button);
}

INSTANTIATE_TEST_SUITE_P(Codes, Arrows,
                         testing::Values(ArrowCase{"wanted", DLGC_WANTARROWS, {VK_LEFT, VK_RIGHT}},
                                         ArrowCase{"not wanted", 0, {}}),
                         tests::RowName{});

TEST_F(CustomControls, TheDialogsFontIsItsTemplatesFaceAtTheBaseUnitsHeight) {
  TestDialog dialog(kChartDialog);
  LOGFONTW font{};
  dialog.React([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message != WM_INITDIALOG) return std::nullopt;
    const auto handle = static_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    GetObjectW(static_cast<HGDIOBJ>(handle), sizeof font, &font);
    return TRUE;
  });
  host::scripted::At(500, [&] { EndDialog(dialog.window(), 1); });
  dialog.Run();
  EXPECT_EQ(font.lfHeight, 13);
  EXPECT_EQ(std::u16string(font.lfFaceName), u"MS Shell Dlg");
}

}  // namespace
