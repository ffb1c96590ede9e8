// The calendar check: day and month rollover, and the snapshot while online.
#pragma once

void CheckCalendar();
