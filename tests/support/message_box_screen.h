// Reading the open message box's buttons off the composed screen.
#pragma once

#include <string>
#include <vector>

namespace harness {

// The label that each button of the last box shown shows on the screen, in
// order: "Yes", "No", "OK", "Да", "Нет" or "ОК", or "?" for a button that
// shows none of them.
std::vector<std::u16string> MessageBoxLabelsShown();

}  // namespace harness
