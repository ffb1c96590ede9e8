// Writing JSON for --status --json and --history --json: a little of it,
// by hand.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host::cli::json {

// A string in quotes, escaped; the text is UTF-8.
std::string String(std::string_view text);
inline std::string Number(std::int64_t value) { return std::to_string(value); }
inline std::string Boolean(bool value) { return value ? "true" : "false"; }
inline constexpr char kNull[] = "null";

// {"name": value, ...} with the members in the order given; each value is
// JSON already.
using Member = std::pair<std::string_view, std::string>;
std::string Object(std::initializer_list<Member> members);
// [item, ...]; each item is JSON already.
std::string Array(const std::vector<std::string>& items);

}  // namespace host::cli::json
