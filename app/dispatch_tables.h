// The display window's message and command tables, assembled from the rows
// that each part contributes.
#pragma once

#include "app/dispatch_rows.h"

// True when no message and no command has more than one row.
bool CheckDispatchTables();
// The row for a message or a command; null when none claims it.
const MessageRow* FindMessageRow(UINT message);
const CommandRow* FindCommandRow(UINT command);
