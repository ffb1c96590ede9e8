// Choosing in the open popup menu by the texts of its items, for tests.
#pragma once

#include <cstdint>
#include <string>

namespace harness {

// At virtual time `timeMs`, a tap (the stylus down and up) on the middle of
// the open menu's item with this text. An item that no open level shows
// then fails the test, and Escape closes the menu's levels so that the test
// goes on to its end.
void TapMenuItemAt(std::int64_t timeMs, const std::u16string& text);

}  // namespace harness
