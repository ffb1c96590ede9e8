/*
 * Lists a parent's children in the order the window store gives them, and cuts from that list the
 * run around one control that WS_GROUP styles bound.
 */
#include "host/controls/control_groups.h"

#include <algorithm>

#include "host/controls/control_state.h"

namespace host::controls {

std::vector<HWND> ControlsOf(HWND parent) {
  std::vector<HWND> controls;
  for (const windows::Window* child : windows::ChildrenOf(parent))
    controls.push_back(child->handle);
  return controls;
}

std::vector<HWND> GroupOf(HWND control) {
  const windows::Window* record = windows::LookUpWindow(control);
  if (!record || !record->IsChild()) return {control};
  const std::vector<HWND> all = ControlsOf(record->parent);
  auto first = std::find(all.begin(), all.end(), control);
  while (first != all.begin() && !(StyleOf(*first) & WS_GROUP)) --first;
  // The search starts past first, whose own WS_GROUP would otherwise end the group at once.
  auto last = first + 1;
  while (last != all.end() && !(StyleOf(*last) & WS_GROUP)) ++last;
  return std::vector<HWND>(first, last);
}

}  // namespace host::controls
