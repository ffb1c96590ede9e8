// The device's own window classes of controls, which every module's windows
// may use (a dialog's class is host/dialogs/dialogs.h's). Registered at boot.
#pragma once

#include "platform/control_messages.h"
#include "platform/windows.h"

namespace host {

inline constexpr char16_t kButtonClass[] = u"Button";
inline constexpr char16_t kStaticClass[] = u"Static";
inline constexpr char16_t kEditClass[] = u"Edit";
inline constexpr char16_t kComboBoxClass[] = u"ComboBox";
inline constexpr char16_t kComboListClass[] = u"ComboLBox";  // the list a combo box drops down

void RegisterControlClasses();

// The procedures of the classes, one file each.
namespace controls {
LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TrackbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace controls

}  // namespace host
