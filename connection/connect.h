// Connecting through the connection planner and hanging up the target.
#pragma once

#include "platform/types.h"

void ToggleConnection();
void ConnectInternet(LPCWSTR url);
void DisconnectTarget();
