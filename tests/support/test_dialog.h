// Dialogs for the host's contract tests: templates compiled from a small
// resource script, run modally with a dialog procedure that records what it
// receives, and the stylus and keys aimed at their controls on the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/windows.h"

namespace harness {

struct DialogMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool operator==(const DialogMessage&) const = default;
};

// The dialog numbered 1 of the script, in the device's template layout;
// fails the test when the script does not compile.
std::vector<unsigned char> CompileDialog(const std::string& script);

// One dialog at a time: its procedure records WM_INITDIALOG, WM_COMMAND,
// WM_HSCROLL and WM_CLOSE, then lets `react` answer (FALSE when unset).
class TestDialog {
 public:
  explicit TestDialog(const std::string& script);
  ~TestDialog();
  TestDialog(const TestDialog&) = delete;
  TestDialog& operator=(const TestDialog&) = delete;

  using Reaction = std::function<std::optional<BOOL>(HWND, UINT, WPARAM, LPARAM)>;
  void React(Reaction reaction) { react_ = std::move(reaction); }

  // DialogBoxIndirectParamW with this dialog's template and procedure.
  int Run(HWND owner = HWND{}, LPARAM initParam = 0);
  // The dialog's window while it runs.
  HWND window() const { return window_; }
  HWND Item(int id) const { return GetDlgItem(window_, id); }
  const std::vector<DialogMessage>& received() const { return received_; }
  // Only the messages of this kind, in order.
  std::vector<DialogMessage> Received(UINT message) const;

 private:
  static BOOL Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  std::vector<unsigned char> bytes_;
  Reaction react_;
  HWND window_{};
  std::vector<DialogMessage> received_;
};

// Runs the dialog with `steps` acting from virtual time `startMs` on, one
// every 100 ms, and ends it after the last one.
void RunSteps(TestDialog& dialog, const std::vector<std::function<void()>>& steps,
              std::int64_t startMs = 1000);

// The window a message carries in its lParam.
inline HWND WindowOf(LPARAM lParam) { return static_cast<HWND>(static_cast<DWORD>(lParam)); }
// The centre of a window on the screen.
POINT CentreOf(HWND window);
// A press and a lift at the point, delivered now.
void Tap(POINT point);
// A command's WM_COMMAND as a control sends it: the id and the code in
// wParam, the control in lParam.
DialogMessage CommandFrom(HWND control, WORD id, WORD code);

}  // namespace harness
