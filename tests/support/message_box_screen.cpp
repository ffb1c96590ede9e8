/*
 * Lays out the last recorded message box again from its text and type, then searches each button's
 * area of the screen for the known labels.
 */
#include "tests/support/message_box_screen.h"

#include "host/dialogs/message_box_layout.h"
#include "host/dialogs/message_boxes.h"
#include "platform/gdi.h"
#include "tests/support/screen_text.h"

namespace harness {

namespace {

constexpr COLORREF kLabelColour = RGB(0, 0, 0);
constexpr COLORREF kButtonFace = RGB(0xDC, 0xDC, 0xDC);

}  // namespace

std::vector<std::u16string> MessageBoxLabelsShown() {
  std::vector<std::u16string> shown;
  if (host::MessageBoxesShown().empty()) return shown;
  const host::MessageBoxRecord& box = host::MessageBoxesShown().back();
  const host::message_box::Layout layout = host::message_box::LayOut(box.text, box.type);
  const auto font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  for (const host::message_box::Button& button : layout.buttons) {
    // Button rectangles are relative to the box, so its corner is added: a box at 40 with a button
    // at 10 gives 50 on the screen.
    const RECT area{layout.bounds.left + button.rect.left, layout.bounds.top + button.rect.top,
                    layout.bounds.left + button.rect.right, layout.bounds.top + button.rect.bottom};
    // Stands until a label is found. The search goes on after a match, so of several the last
    // stays.
    shown.emplace_back(u"?");
    for (const char16_t* label : {u"Yes", u"No", u"OK", u"Да", u"Нет", u"ОК"}) {
      if (FindLineOnScreen(area, label, font, kLabelColour, kButtonFace)) shown.back() = label;
    }
  }
  return shown;
}

}  // namespace harness
