/*
 * Builds JSON text by joining strings: String escapes, while Object and Array take values that are
 * JSON already and add only names, commas and brackets.
 */
#include "host/cli/json_text.h"

#include <cstdio>

namespace host::cli::json {

std::string String(std::string_view text) {
  std::string quoted = "\"";
  for (const char character : text) {
    // Unsigned, since a UTF-8 byte from 0x80 up can be negative as a char and would then pass for
    // a control character.
    const auto byte = static_cast<unsigned char>(character);
    if (character == '"' || character == '\\') {
      quoted += '\\';
      quoted += character;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += character;
    }
  }
  return quoted + "\"";
}

std::string Object(std::initializer_list<Member> members) {
  std::string object = "{";
  for (const Member& member : members) {
    // Longer than the opening brace means that a member came before.
    if (object.size() > 1) object += ", ";
    object += String(member.first) + ": " + member.second;
  }
  return object + "}";
}

std::string Array(const std::vector<std::string>& items) {
  std::string array = "[";
  for (const std::string& item : items) {
    if (array.size() > 1) array += ", ";
    array += item;
  }
  return array + "]";
}

}  // namespace host::cli::json
