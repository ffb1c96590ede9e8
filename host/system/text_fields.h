// The fields of the texts that the host reads: its own files and answers,
// the kernel's /proc files, the names of files and the environment's
// settings. Every decimal number among them is read here, whole and
// checked, so that no text passes for a number it does not spell.
#pragma once

#include <charconv>
#include <concepts>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace host {

// The number that `text` spells in decimal digits, from `lowest` to
// `highest`; none for an empty text, a blank, a '+', a '-' unless `lowest`
// is negative, anything after the digits, or a number out of that range,
// so that neither overflow nor a negative number read as unsigned wraps.
// Leading zeros are allowed. Without a range, every value of Number is.
template <std::integral Number>
std::optional<Number> ParseDecimal(std::string_view text,
                                   Number lowest = std::numeric_limits<Number>::min(),
                                   Number highest = std::numeric_limits<Number>::max()) {
  if (text.empty() || (text.front() == '-' && !std::cmp_less(lowest, 0))) return std::nullopt;
  Number value{};
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  if (error != std::errc{} || end != last || value < lowest || value > highest) return std::nullopt;
  return value;
}

// The fields of `text` between the separators, empty ones included: "a  b"
// split at ' ' is "a", "", "b".
std::vector<std::string_view> SplitFields(std::string_view text, char separator);

// The lines of `text` as std::getline reads them, each without its '\n':
// the last one ends at the text's end with or without one, so "a\nb\n" and
// "a\nb" are "a", "b", "\n" is one empty line and "" has none.
std::vector<std::string_view> TextLines(std::string_view text);

}  // namespace host
