// SHInitDialog: the dialog laid out between the taskbar, which shows its
// caption and the "ok" button, and an empty menu bar; the "ok" reports
// itself to the dialog as IDOK; all of it goes with the dialog.
#include <gtest/gtest.h>

#include <vector>

#include "host/events/scripted.h"
#include "host/shell/shell_records.h"
#include "platform/control_messages.h"
#include "platform/shell.h"
#include "tests/support/case_names.h"
#include "tests/support/display_picture.h"
#include "tests/support/message_log.h"
#include "tests/support/test_dialog.h"

namespace {

using harness::DialogMessage;
using harness::TestDialog;

// The template's own button has the id 1000, not IDOK, so a WM_COMMAND carrying IDOK cannot be
// mistaken for a press of that button. Only the extended style line varies between the rows.
std::string Script(bool captionOkButton) {
  return std::string(R"(
1 DIALOG 0, 0, 156, 100
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION
)") + (captionOkButton ? "EXSTYLE WS_EX_CAPTIONOKBTN\n" : "") +
         R"(CAPTION "About Wenlox"
FONT 8, "MS Shell Dlg"
BEGIN
    PUSHBUTTON      "OK",1000,99,80,50,12
END
)";
}

constexpr RECT kTaskbar{0, 0, 240, 26};

// Halves the sum of opposite edges: kTaskbar would give {120, 13}.
POINT MiddleOf(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

struct PageCase {
  const char* name;
  DWORD flags;
  bool captionOkButton;
  RECT dialog;  // where SHInitDialog puts it
  // Whether a visible "menu_worker" window is expected while the dialog is up.
  bool menuBar;
  // Whether a tap on the place of the "ok" must reach the dialog as a command.
  bool doneButton;
  friend void PrintTo(const PageCase& row, std::ostream* out) { *out << row.name; }
};

class FullScreenDialog : public message_log::ScriptedBoot,
                         public testing::WithParamInterface<PageCase> {};

TEST_P(FullScreenDialog, TheTaskbarShowsItsCaptionAndOkUntilItEnds) {
  const PageCase& row = GetParam();
  TestDialog dialog(Script(row.captionOkButton));
  BOOL answer = FALSE;
  // SHInitDialog is called while the dialog handles WM_INITDIALOG, when its window exists. The
  // answer is kept and checked after the dialog has ended.
  dialog.React([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message != WM_INITDIALOG) return std::nullopt;
    SHINITDLGINFO page{SHIDIM_FLAGS, window, row.flags};
    answer = SHInitDialog(&page);
    return TRUE;
  });
  // Taken before the dialog runs; it serves both as the contrast for the picture with the caption
  // and as the state to return to at the end.
  const host::Surface before = harness::ScreenArea(kTaskbar);
  host::Surface during;
  RECT laidOut{};
  RECT menuBar{};
  bool menuBarShown = false;
  // Both steps are queued before Run, which comes back only after EndDialog. The picture and the
  // rectangles are taken ahead of the tap, so they show the dialog untouched.
  host::scripted::At(1000, [&] {
    during = harness::ScreenArea(kTaskbar);
    GetWindowRect(dialog.window(), &laidOut);
    HWND bar = FindWindowW(u"menu_worker", nullptr);
    // In the row without a menu bar this has to come out false, and the rectangle read below is
    // then not compared.
    menuBarShown = IsWindowVisible(bar);
    GetWindowRect(bar, &menuBar);
    // The tap is made in every row, also where no "ok" is expected: there the same spot must send
    // nothing.
    harness::Tap(MiddleOf(host::DoneButtonRect(240, 1)));
  });
  // Ending a second after the tap leaves the dialog time to receive its command.
  host::scripted::At(2000, [&] { EndDialog(dialog.window(), 1); });
  dialog.Run();
  // The taskbar repaints once the thread takes its messages again.
  MSG message;
  while (PeekMessageW(&message, HWND{}, 0, 0, PM_REMOVE)) DispatchMessageW(&message);

  EXPECT_TRUE(answer);
  EXPECT_EQ(laidOut.left, row.dialog.left);
  EXPECT_EQ(laidOut.top, row.dialog.top);
  EXPECT_EQ(laidOut.right, row.dialog.right);
  EXPECT_EQ(laidOut.bottom, row.dialog.bottom);
  EXPECT_EQ(menuBarShown, row.menuBar);
  if (row.menuBar) {
    // The menu bar begins at 294, where the dialog ends, and fills the last 26 rows down to 320.
    EXPECT_EQ(menuBar.top, 294);
    EXPECT_EQ(menuBar.bottom, 320);
  }
  EXPECT_NE(during.pixels, before.pixels) << "the caption shows";
  const std::vector<DialogMessage> done = {
      DialogMessage{WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0}};
  // The whole list is compared, so a second command fails the test as much as a missing one.
  EXPECT_EQ(dialog.Received(WM_COMMAND), row.doneButton ? done : std::vector<DialogMessage>{});
  EXPECT_EQ(FindWindowW(u"menu_worker", nullptr), HWND{});
  EXPECT_EQ(harness::ScreenArea(kTaskbar).pixels, before.pixels) << "the caption went with it";
}

// The "ok" may be asked for by SHIDIF_DONEBUTTON or by the template's extended style; the second
// row sets the style without the flag. The dialog begins at 26 under the taskbar, and without the
// menu bar it reaches 320 instead of 294.
INSTANTIATE_TEST_SUITE_P(Cases, FullScreenDialog,
                         testing::Values(PageCase{"the settings page",
                                                  SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN |
                                                      SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU,
                                                  false,
                                                  {0, 26, 240, 294},
                                                  true,
                                                  true},
                                         PageCase{"ok from the extended style",
                                                  SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_EMPTYMENU,
                                                  true,
                                                  {0, 26, 240, 294},
                                                  true,
                                                  true},
                                         PageCase{"no ok and no menu bar",
                                                  SHIDIF_SIZEDLGFULLSCREEN,
                                                  false,
                                                  {0, 26, 240, 320},
                                                  false,
                                                  false}),
                         tests::RowName{});

class DialogSetUpRecord : public message_log::ScriptedBoot {};

TEST_F(DialogSetUpRecord, SHInitDialogRefusesARecordWithoutAWindowOrFlags) {
  HWND window = message_log::MakeWindow("window");
  // The flags are filled in, but a mask of 0 does not declare them valid, so the record counts as
  // one without flags.
  SHINITDLGINFO noMask{0, window, SHIDIF_DONEBUTTON};
  SHINITDLGINFO noWindow{SHIDIM_FLAGS, HWND{}, SHIDIF_DONEBUTTON};
  EXPECT_FALSE(SHInitDialog(nullptr));
  EXPECT_FALSE(SHInitDialog(&noMask));
  EXPECT_FALSE(SHInitDialog(&noWindow));
}

}  // namespace
