// Local time of the device.
#pragma once

#include "platform/types.h"

// Fills the record with the device's local date and time, day of week included.
void GetLocalTime(SYSTEMTIME* localTime);
