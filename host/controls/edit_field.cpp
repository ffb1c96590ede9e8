/*
 * Edits the window's title as a single line of text, with the caret kept apart from it in an
 * EditField. Each edit reads a copy of the text, brings the caret within it, changes both and
 * stores the text again through the default procedure. The placing functions measure the same
 * text, so drawing, caret and taps agree only if they are given the same font and area.
 */
#include "host/controls/edit_field.h"

#include <algorithm>
#include <cstdlib>

#include "host/controls/control_paint.h"
#include "host/controls/control_state.h"
#include "platform/control_styles.h"

namespace host::controls {

namespace {

constexpr DWORD kAlignmentMask = 0x0003u;

// The new text goes in as the default procedure keeps it, leaving the
// caret where the caller puts it.
void Keep(HWND edit, const std::u16string& text) {
  DefWindowProcW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Control characters are refused whatever the style. The limit stops only further typing; a text
// already longer stays as it is.
bool Refused(HWND edit, const EditField& field, const std::u16string& text, char16_t unit) {
  if (unit < u' ') return true;
  if ((StyleOf(edit) & ES_NUMBER) && (unit < u'0' || unit > u'9')) return true;
  return field.limit != 0 && text.size() >= field.limit;
}

}  // namespace

bool TakesTyping(HWND edit) { return (StyleOf(edit) & (ES_MULTILINE | ES_READONLY)) == 0; }

bool TypeAtCaret(HWND edit, EditField& field, char16_t unit) {
  std::u16string text = TextOf(edit);
  // The text can be replaced without the field knowing, so a caret left beyond its end is pulled
  // back before it is used as an index.
  field.caret = std::min(field.caret, text.size());
  if (unit == u'\b') {
    if (field.caret == 0) return false;
    // The caret steps back first and then names the unit to erase: in "abc" with the caret at 2,
    // "b" goes and the caret stays at 1.
    text.erase(--field.caret, 1);
  } else if (Refused(edit, field, text, unit)) {
    return false;
  } else {
    text.insert(field.caret++, 1, unit);
  }
  Keep(edit, text);
  return true;
}

bool EditKey(HWND edit, EditField& field, WPARAM key) {
  std::u16string text = TextOf(edit);
  field.caret = std::min(field.caret, text.size());
  if (key == VK_LEFT && field.caret > 0) --field.caret;
  if (key == VK_RIGHT && field.caret < text.size()) ++field.caret;
  if (key == VK_HOME) field.caret = 0;
  if (key == VK_END) field.caret = text.size();
  // A caret move also answers false, since the text is unchanged.
  if (key != VK_DELETE || field.caret == text.size()) return false;
  text.erase(field.caret, 1);
  Keep(edit, text);
  return true;
}

int LineOrigin(HWND edit, HFONT font, const RECT& area) {
  // Negative when the text is wider than the area; the line then begins at the left edge under
  // every alignment.
  const int room = area.right - area.left - TextWidth(font, TextOf(edit));
  switch (StyleOf(edit) & kAlignmentMask) {
    case ES_CENTER:
      return area.left + std::max(0, room / 2);
    case ES_RIGHT:
      return area.left + std::max(0, room);
    default:
      return area.left;
  }
}

int CaretX(HWND edit, const EditField& field, HFONT font, const RECT& area) {
  const std::u16string text = TextOf(edit);
  return LineOrigin(edit, font, area) +
         TextWidth(font, text.substr(0, std::min(field.caret, text.size())));
}

std::size_t CaretNearest(HWND edit, HFONT font, const RECT& area, int x) {
  const std::u16string text = TextOf(edit);
  const int origin = LineOrigin(edit, font, area);
  std::size_t nearest = 0;
  int distance = std::abs(x - origin);
  for (std::size_t before = 1; before <= text.size(); ++before) {
    const int from = std::abs(x - origin - TextWidth(font, text.substr(0, before)));
    // A tie keeps the earlier caret: with prefixes 8 and 16 wide, a tap 4 past the origin gives 0.
    if (from < distance) {
      nearest = before;
      distance = from;
    }
  }
  return nearest;
}

}  // namespace host::controls
