// The target as the settings dialog's OK leaves it in the program's state.
#pragma once

#include <string_view>

namespace harness {

// Writes `name` into the settings' target as GetDlgItemTextW does: cut to
// what the buffer holds, with its terminating zero; the units after the
// zero keep what an earlier, longer name left there.
void SetTarget(std::u16string_view name);

}  // namespace harness
