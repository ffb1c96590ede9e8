// The poll of the target connection and the session it follows.
#pragma once

#include "platform/types.h"

void PollConnection(HWND displayWindow);
void EndSession();
