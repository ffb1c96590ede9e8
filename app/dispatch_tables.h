// The display window's message and command tables, assembled from the rows
// that each part contributes.
#pragma once

#include "app/dispatch_rows.h"

using MessageRows = std::span<const MessageRow>;
using CommandRows = std::span<const CommandRow>;

// True when no message and no command has more than one row among these
// parts' rows.
bool EveryKeyHasOneRow(std::span<const MessageRows> messages,
                       std::span<const CommandRows> commands);
// The same of the display window's tables.
bool CheckDispatchTables();
// The row for a message or a command; null when none claims it.
const MessageRow* FindMessageRow(UINT message);
const CommandRow* FindCommandRow(UINT command);
