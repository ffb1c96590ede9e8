/*
 * Compiles a dialog script in memory, runs it as a modal dialog and records chosen messages for
 * the test to compare. The dialog procedure is static, so Run publishes its object through
 * `running` for as long as the dialog is up. Since Run blocks, the steps that drive the dialog are
 * scheduled before it starts.
 */
#include "tests/support/test_dialog.h"

#include <gtest/gtest.h>

#include "host/events/scripted.h"
#include "host/resources/resource_module.h"
#include "tools/rc/script_compiler.h"

namespace harness {

namespace {

TestDialog* running = nullptr;

}  // namespace

std::vector<unsigned char> CompileDialog(const std::string& script) {
  const rc::CompileResult result =
      rc::CompileScript(script, "test.rc", [](const std::string&, std::string*) { return false; });
  EXPECT_TRUE(result.ok) << result.error;
  // The first dialog in the script is taken; with none, the test fails and the bytes are empty.
  for (const rc::CompiledResource& resource : result.resources) {
    if (resource.type == rc::ResourceKey{host::kResourceTypeDialog, {}}) return resource.data;
  }
  ADD_FAILURE() << "the script has no dialog";
  return {};
}

TestDialog::TestDialog(const std::string& script) : bytes_(CompileDialog(script)) {}

TestDialog::~TestDialog() {
  if (running == this) running = nullptr;
}

int TestDialog::Run(HWND owner, LPARAM initParam) {
  // Set before the dialog is created, because its first messages arrive during that call. The
  // recorded messages are not cleared here, so a second run adds to them.
  running = this;
  window_ = HWND{};
  const auto* dialog = reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data());
  const int result = DialogBoxIndirectParamW(HINSTANCE{}, dialog, owner, Procedure, initParam);
  running = nullptr;
  return result;
}

std::vector<DialogMessage> TestDialog::Received(UINT message) const {
  std::vector<DialogMessage> only;
  for (const DialogMessage& received : received_) {
    if (received.message == message) only.push_back(received);
  }
  return only;
}

BOOL TestDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  TestDialog* self = running;
  // Outside Run there is no object to record for, and the default handling goes on.
  if (self == nullptr) return FALSE;
  if (message == WM_INITDIALOG) self->window_ = dialog;
  if (message == WM_INITDIALOG || message == WM_COMMAND || message == WM_HSCROLL ||
      message == WM_CLOSE) {
    self->received_.push_back(DialogMessage{message, wParam, lParam});
  }
  // The reaction sees every message that gets here, not just the recorded kinds. No answer from it
  // counts as FALSE, which leaves the message to the dialog's default handling.
  if (!self->react_) return FALSE;
  return self->react_(dialog, message, wParam, lParam).value_or(FALSE);
}

// Steps run 100 ms apart and the dialog ends one interval after the last: three steps from 1000
// run at 1000, 1100 and 1200, and the end comes at 1300. The window is asked for only then, as it
// does not exist yet when the action is scheduled.
void RunSteps(TestDialog& dialog, const std::vector<std::function<void()>>& steps,
              std::int64_t startMs) {
  std::int64_t at = startMs;
  for (const auto& step : steps) {
    host::scripted::At(at, step);
    at += 100;
  }
  host::scripted::At(at, [&dialog] { EndDialog(dialog.window(), 1); });
  dialog.Run();
}

// In screen coordinates, as Tap passes them on.
POINT CentreOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void Tap(POINT point) {
  host::scripted::StylusDown(point.x, point.y);
  host::scripted::StylusUp(point.x, point.y);
}

DialogMessage CommandFrom(HWND control, WORD id, WORD code) {
  // The id goes in the low word and the code in the high one: id 5 with code 1 is 0x00010005.
  return DialogMessage{WM_COMMAND, MAKEWPARAM(id, code), static_cast<LPARAM>(control)};
}

}  // namespace harness
