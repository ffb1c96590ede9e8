#include "app/dispatch_tables.h"

#include <array>

namespace {

using MessageRows = std::span<const MessageRow>;
using CommandRows = std::span<const CommandRow>;

std::array<MessageRows, 1> MessageTable() { return {MainWindowMessageRows()}; }

std::array<CommandRows, 3> CommandTable() {
  return {MainWindowCommandRows(), ConnectionCommandRows(), SettingsCommandRows()};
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
      if (FindRow(table, row.*field, field) != &row) return false;
    }
  }
  return true;
}

}  // namespace

bool CheckDispatchTables() {
  const auto messages = MessageTable();
  const auto commands = CommandTable();
  return KeysAreUnique<MessageRow>(messages, &MessageRow::message) &&
         KeysAreUnique<CommandRow>(commands, &CommandRow::command);
}

const MessageRow* FindMessageRow(UINT message) {
  const auto messages = MessageTable();
  return FindRow<MessageRow>(messages, message, &MessageRow::message);
}

const CommandRow* FindCommandRow(UINT command) {
  const auto commands = CommandTable();
  return FindRow<CommandRow>(commands, command, &CommandRow::command);
}
