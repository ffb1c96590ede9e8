// Laying out and drawing a message box with the platform's own GDI calls.
#include <algorithm>

#include "host/controls/control_paint.h"
#include "host/controls/push_button_paint.h"
#include "host/dialogs/device_language.h"
#include "host/dialogs/message_box_layout.h"
#include "host/drawing/screen.h"
#include "host/drawing/solid_fill.h"
#include "host/drawing/system_text.h"

namespace host::message_box {

namespace {

using controls::Inset;

constexpr COLORREF kFrameColour = RGB(0x40, 0x40, 0x40);
constexpr COLORREF kFaceColour = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kCaptionColour = RGB(0x10, 0x4A, 0xA5);
constexpr COLORREF kCaptionTextColour = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kTextColour = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kWarningColour = RGB(0xFF, 0xD2, 0x00);

struct ButtonLabels {
  const char16_t* yes;
  const char16_t* no;
  const char16_t* ok;
};

constexpr ButtonLabels kEnglishLabels{u"Yes", u"No", u"OK"};
constexpr ButtonLabels kRussianLabels{u"Да", u"Нет", u"ОК"};

// The buttons speak the device's language, whatever the program's is.
std::vector<Button> ButtonsOf(UINT type) {
  const ButtonLabels& labels =
      CurrentDeviceLanguage() == DeviceLanguage::Russian ? kRussianLabels : kEnglishLabels;
  // The order is part of the meaning: Enter answers with the first button and Escape with the
  // last, so IDYES must come before IDNO.
  if ((type & MB_YESNO) == MB_YESNO) return {{IDYES, labels.yes, {}}, {IDNO, labels.no, {}}};
  return {{IDOK, labels.ok, {}}};
}

// Measures with the same word-break and no-prefix flags that Paint draws with; if they differed,
// the lines could wrap differently and outgrow the room left for them.
int TextHeight(const std::u16string& text, int width) {
  RECT extent = MeasureSystemText(text, width, DT_WORDBREAK | DT_NOPREFIX);
  return extent.bottom - extent.top;
}

// A yellow triangle with a dark rim and a "!" of two bars.
void PaintWarningIcon(HDC dc, const RECT& icon) {
  int height = icon.bottom - icon.top;
  int centre = (icon.left + icon.right) / 2;
  for (int row = 0; row < height; ++row) {
    // The half width grows with the row from 0 at the tip: in a 24 by 24 icon, row 12 gives 12 *
    // 24 / 48 = 6.
    int half = row * (icon.right - icon.left) / (2 * height);
    FillSolid(dc, RECT{centre - half - 1, icon.top + row, centre + half + 1, icon.top + row + 1},
              kFrameColour);
    // The first two rows and the last stay dark, and the yellow starts two pixels further in on
    // each side; together these make the rim.
    if (row > 1 && row < height - 1) {
      FillSolid(dc, RECT{centre - half + 1, icon.top + row, centre + half - 1, icon.top + row + 1},
                kWarningColour);
    }
  }
  // At a height of 24 the bar is 2 to each side of the centre, the stroke covers rows 9 to 15 and
  // the dot rows 18 to 20. The minimum of 1 keeps the mark visible in a very small icon.
  int bar = std::max(1, height / 12);
  FillSolid(
      dc, RECT{centre - bar, icon.top + height * 3 / 8, centre + bar, icon.top + height * 11 / 16},
      kTextColour);
  FillSolid(dc,
            RECT{centre - bar, icon.top + height * 6 / 8, centre + bar, icon.top + height * 7 / 8},
            kTextColour);
}

// The rectangle is taken by value because DrawTextW wants a writable one. DT_NOPREFIX shows an '&'
// in the text as it is instead of underlining the next letter.
void PaintText(HDC dc, const std::u16string& text, RECT rect, COLORREF colour, UINT format) {
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
}

}  // namespace

// Works from the top down, since the text's wrapped height decides where the buttons go and how
// tall the box is; only then can the box be centred. Everything but `bounds` is in client
// coordinates, which is what the stylus positions are compared with.
Layout LayOut(const std::u16string& text, UINT type) {
  int scale = ScreenScale();
  int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  int padding = 6 * scale;
  int width = std::min(screenWidth - 20 * scale, 220 * scale);
  // The whole value is compared because MB_ICONWARNING shares its bits with other icon types;
  // testing for any bit would take those for warnings too.
  bool warning = (type & MB_ICONWARNING) == MB_ICONWARNING;
  int iconSize = warning ? 24 * scale : 0;

  Layout layout;
  layout.captionBar = RECT{1, 1, width - 1, 1 + 18 * scale};
  int textLeft = padding + (warning ? iconSize + padding : 0);
  int textTop = layout.captionBar.bottom + padding;
  // The text area is at least as tall as the icon, so the buttons stay below both. With the icon
  // in a 220-pixel box at scale 1, the text wraps at 220 - 36 - 6 = 178 pixels.
  int textHeight = std::max(TextHeight(text, width - textLeft - padding), iconSize);
  if (warning) layout.icon = RECT{padding, textTop, padding + iconSize, textTop + iconSize};
  layout.text = RECT{textLeft, textTop, width - padding, textTop + textHeight};

  layout.buttons = ButtonsOf(type);
  int buttonWidth = 56 * scale;
  int buttonHeight = 20 * scale;
  int gap = 8 * scale;
  int count = static_cast<int>(layout.buttons.size());
  // Centres the row of buttons with the gaps between them: in a 220-pixel box at scale 1, two
  // buttons start at (220 - 112 - 8) / 2 = 50 and at 114, a single one at 82.
  int left = (width - count * buttonWidth - (count - 1) * gap) / 2;
  int top = layout.text.bottom + padding;
  for (Button& button : layout.buttons) {
    button.rect = RECT{left, top, left + buttonWidth, top + buttonHeight};
    left += buttonWidth + gap;
  }
  int height = top + buttonHeight + padding;
  int x = (screenWidth - width) / 2;
  int y = (screenHeight - height) / 2;
  layout.bounds = RECT{x, y, x + width, y + height};
  return layout;
}

void Paint(HDC dc, const Layout& layout, const std::u16string& caption,
           const std::u16string& text) {
  RECT client{0, 0, layout.bounds.right - layout.bounds.left,
              layout.bounds.bottom - layout.bounds.top};
  FillSolid(dc, client, kFrameColour);
  // Leaves one pixel of the frame colour around the edge; the caption bar is laid out from 1 so as
  // not to cover it.
  FillSolid(dc, Inset(client, 1), kFaceColour);
  FillSolid(dc, layout.captionBar, kCaptionColour);

  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ previousFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  // A copy, so that the indent moves only the caption's text and not the bar.
  RECT captionText = layout.captionBar;
  captionText.left += 4;
  PaintText(dc, caption, captionText, kCaptionTextColour, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (layout.icon.right > layout.icon.left) PaintWarningIcon(dc, layout.icon);
  PaintText(dc, text, layout.text, kTextColour, DT_LEFT | DT_WORDBREAK);
  // The context gets its earlier font back before the buttons are drawn, so the caller's selection
  // is not changed by the text above.
  SelectObject(dc, previousFont);
  for (const Button& button : layout.buttons) PaintPushButton(dc, button.rect, button.label);
}

}  // namespace host::message_box
