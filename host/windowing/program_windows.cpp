// The program's windows as the shell closes them, as the device ends the
// program, and what the shell reads of windows.
#include <vector>

#include "host/windowing/device_windows.h"
#include "host/windowing/message_box_access.h"
#include "host/windowing/modal_loop.h"
#include "host/windowing/window_store.h"

namespace host {

namespace {

// Every top-level window of the program, not the device's own.
std::vector<HWND> ProgramWindows() {
  std::vector<HWND> program;
  for (HWND handle : windows::StackedTopLevelWindows()) {
    const windows::Window* window = windows::LookUpWindow(handle);
    if (window->classInstance != kHostInstance && !window->destroying) program.push_back(handle);
  }
  return program;
}

}  // namespace

void CloseProgramWindows() {
  for (HWND handle : ProgramWindows()) PostMessageW(handle, WM_CLOSE, 0, 0);
}

void EndProgram() {
  CancelModalLoops();
  CloseProgramWindows();
}

void DestroyProgramWindows() {
  CancelModalLoops();
  for (HWND handle : ProgramWindows()) DestroyWindow(handle);
}

bool ProgramIsShowing() {
  if (MessageBoxOpen()) return true;
  for (const auto& [handle, window] : windows::TheStore().windows) {
    if (!window->IsChild() && window->visible && window->classInstance != kHostInstance) {
      return true;
    }
  }
  return false;
}

DWORD ExtendedStyleOf(HWND window) {
  const windows::Window* record = windows::LookUpWindow(window);
  return record ? record->exStyle : 0;
}

}  // namespace host
