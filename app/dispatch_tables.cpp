/*
 * Gathers the parts' rows into a message table and a command table, both searched linearly by key.
 * Each call rebuilds its array of spans, so nothing is kept between calls. The uniqueness check
 * uses the same search as the lookups.
 */
#include "app/dispatch_tables.h"

#include <array>

namespace {

std::array<MessageRows, 2> MessageTable() { return {MainWindowMessageRows(), TapMessageRows()}; }

std::array<CommandRows, 7> CommandTable() {
  return {MainWindowCommandRows(),  ConnectionCommandRows(), StatisticsBubbleCommandRows(),
          PlanWarningCommandRows(), SettingsCommandRows(),   HistoryPageCommandRows(),
          PlanPageCommandRows()};
}

template <typename Row, typename Key>
const Row* FindRow(std::span<const std::span<const Row>> table, Key key, Key Row::*field) {
  for (const auto& rows : table) {
    for (const Row& row : rows) {
      if (row.*field == key) return &row;
    }
  }
  return nullptr;
}

template <typename Row, typename Key>
bool KeysAreUnique(std::span<const std::span<const Row>> table, Key Row::*field) {
  for (const auto& rows : table) {
    for (const Row& row : rows) {
      // The search stops at the first match: if two rows claim command 12, the second one's lookup
      // returns the first, the addresses differ, and the check fails.
      if (FindRow(table, row.*field, field) != &row) return false;
    }
  }
  return true;
}

}  // namespace

bool EveryKeyHasOneRow(std::span<const MessageRows> messages,
                       std::span<const CommandRows> commands) {
  return KeysAreUnique<MessageRow>(messages, &MessageRow::message) &&
         KeysAreUnique<CommandRow>(commands, &CommandRow::command);
}

bool CheckDispatchTables() { return EveryKeyHasOneRow(MessageTable(), CommandTable()); }

const MessageRow* FindMessageRow(UINT message) {
  const auto messages = MessageTable();
  // The result points into a part's own rows, not into the local array, which holds only spans.
  return FindRow<MessageRow>(messages, message, &MessageRow::message);
}

const CommandRow* FindCommandRow(UINT command) {
  const auto commands = CommandTable();
  return FindRow<CommandRow>(commands, command, &CommandRow::command);
}
