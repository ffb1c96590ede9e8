// Window classes: registered per instance, found by name or atom.
#include <algorithm>

#include "host/windowing/device_windows.h"
#include "host/windowing/window_store.h"

using host::windows::FindClass;
using host::windows::TheStore;
using host::windows::WindowClass;

namespace {

// A window that is being destroyed no longer holds its class: a procedure
// may unregister its class while handling WM_DESTROY.
bool ClassHasWindows(const WindowClass& windowClass) {
  // A window is tied to its class by instance and name, not by a pointer, so both are compared: a
  // class of the same name in another instance does not count.
  for (auto& [handle, window] : TheStore().windows) {
    if (window->destroying) continue;
    if (window->classInstance == windowClass.instance &&
        host::windows::SameClassName(window->className, windowClass.name.c_str())) {
      return true;
    }
  }
  return false;
}

}  // namespace

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  // The name field may hold an atom instead of a pointer; IS_INTRESOURCE turns that away before it
  // is read as a string.
  if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
      IS_INTRESOURCE(windowClass->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (FindClass(windowClass->lpszClassName, windowClass->hInstance)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto registered = std::make_unique<WindowClass>();
  registered->name = windowClass->lpszClassName;
  // Taken from a running counter rather than from the size of the list, so that removing a class
  // does not make the next one share an atom still in use.
  registered->atom = TheStore().nextAtom++;
  registered->instance = windowClass->hInstance;
  registered->style = windowClass->style;
  registered->procedure = windowClass->lpfnWndProc;
  registered->background = windowClass->hbrBackground;
  // Copied out first, because the pointer is null once the list has taken ownership of the record.
  ATOM atom = registered->atom;
  TheStore().classes.push_back(std::move(registered));
  return atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
  WindowClass* windowClass = className ? FindClass(className, instance) : nullptr;
  if (!windowClass) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (ClassHasWindows(*windowClass)) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  // Compared by address, so exactly the record found above goes. Erasing it frees it, and
  // windowClass must not be used afterwards.
  std::erase_if(TheStore().classes,
                [windowClass](const auto& candidate) { return candidate.get() == windowClass; });
  return TRUE;
}

namespace host {

void RegisterDeviceClass(const char16_t* name, WNDPROC procedure) {
  // A repeated call keeps the first registration, its procedure included, instead of running into
  // ERROR_CLASS_ALREADY_EXISTS.
  if (FindClass(name, kHostInstance)) return;
  WNDCLASSW deviceClass{};
  deviceClass.lpfnWndProc = procedure;
  deviceClass.hInstance = kHostInstance;
  deviceClass.lpszClassName = name;
  RegisterClassW(&deviceClass);
}

}  // namespace host
