// The last error of the device's one thread.
#include "platform/types.h"

namespace {

DWORD lastError = ERROR_SUCCESS;

}  // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD error) { lastError = error; }
