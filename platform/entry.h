// The entry of a windowed program, which the platform calls once per process.
#pragma once

#include "platform/types.h"

// Answers the process's exit code.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);
