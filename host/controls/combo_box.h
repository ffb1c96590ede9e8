// What a combo box and the list it drops down share.
#pragma once

#include <string>
#include <vector>

#include "platform/windows.h"

namespace host::controls {

struct ComboState {
  std::vector<std::u16string> items;  // in the order they were added
  int selection = -1;                 // CB_ERR: none
  std::u16string edited;              // the edit field's text (CBS_DROPDOWN)
  int droppedHeight = 0;              // the template's height: the field and the list
  bool dropped = false;
};

// The height of one item of the list in the combo box's font.
int ItemHeight(HWND combo);

// Drops the combo box's list down under it (above it when the screen ends
// first) and runs it modally until an item is chosen (a tap on it, Enter)
// or it is dismissed (a tap outside, Escape); answers the chosen index, -1
// when none was chosen.
int RunDroppedList(HWND combo);

// Where the item `index` of the combo box's list is on the screen while it
// is dropped down (tests tap there).
RECT DroppedItemRect(HWND combo, int index);

}  // namespace host::controls
