// The platform's wide-character formatter.
#pragma once

#include "platform/types.h"

// Formats into `buffer` and terminates it; answers the units written without
// the terminator. Conversions: %d, %u, %s (a wide string), %.2f (a double),
// %%. The buffer must hold the whole result.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
