// From the process entry to the running message loop.
#pragma once

#include "platform/types.h"

inline constexpr int kResourceTextUnits = 100;
inline constexpr UINT kTitleString = 1;      // "Wenlox"
inline constexpr UINT kClassNameString = 2;  // "WENLOX"
inline constexpr WORD kAcceleratorTable = 2;

bool InitInstance(HINSTANCE instance);
int RunMessageLoop(HINSTANCE instance);
ATOM RegisterMainClass(LPCWSTR className);
// True when another copy runs and start-up must stop.
bool FindRunningCopy(LPCWSTR executableName);
