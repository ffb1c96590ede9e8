// The device's own window class of dialogs, which every module's dialogs
// use. Registered at boot, with the classes of their controls
// (host/controls/controls.h).
#pragma once

namespace host {

inline constexpr char16_t kDialogClass[] = u"Dialog";

void RegisterDialogClass();

}  // namespace host
