// Rows of the display window's message and command tables.
//
// Each part of the program that handles a message or a command of the
// display window contributes its rows; the tables are assembled from them
// and checked for duplicate keys before the window is created.
#pragma once

#include <span>

#include "platform/types.h"

using MessageHandler = LRESULT (*)(HWND window, WPARAM wParam, LPARAM lParam);
using CommandHandler = void (*)(HWND window, UINT command);

struct MessageRow {
  UINT message;
  MessageHandler handler;
};

struct CommandRow {
  UINT command;
  CommandHandler handler;
};

// The rows of each part.
std::span<const MessageRow> MainWindowMessageRows();
std::span<const MessageRow> TapMessageRows();
std::span<const CommandRow> MainWindowCommandRows();
std::span<const CommandRow> ConnectionCommandRows();
std::span<const CommandRow> StatisticsBubbleCommandRows();
std::span<const CommandRow> PlanWarningCommandRows();
std::span<const CommandRow> SettingsCommandRows();
std::span<const CommandRow> HistoryPageCommandRows();
std::span<const CommandRow> PlanPageCommandRows();
