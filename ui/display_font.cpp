#include "ui/display_font.h"

#include "app/app_state.h"
#include "platform/gdi.h"
#include "ui/display_geometry.h"

namespace {

int TextWidth(HDC dc, LPCWSTR text) {
  RECT extent{0, 0, 0, 0};
  DrawTextW(dc, text, -1, &extent, DT_CALCRECT);
  return extent.right - extent.left;
}

int TextWidthInFont(HDC dc, LPCWSTR text, LONG fontWidth) {
  HFONT font = CreateDisplayFont(fontWidth);
  HFONT previous = SelectObject(dc, font);
  const int width = TextWidth(dc, text);
  // A font must not be deleted while a context holds it, so the previous one goes back first.
  SelectObject(dc, previous);
  DeleteObject(font);
  return width;
}

}  // namespace

HFONT CreateDisplayFont(LONG width) {
  LOGFONTW font{};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(font), &font);
  font.lfHeight = kDisplayFontHeight * appState.scale;
  font.lfWidth = width;
  font.lfWeight = appState.traffic.online ? FW_BOLD : FW_NORMAL;
  font.lfItalic = 0;
  font.lfQuality = CLEARTYPE_QUALITY;
  return CreateFontIndirectW(&font);
}

// The search starts from the text's own average character width and narrows
// one pixel at a time: a handful of measurements for the longest texts.
LONG CondensedFontWidth(HDC dc, LPCWSTR text, const RECT& client) {
  const int room = client.right - client.left;
  const int ownWidth = TextWidth(dc, text);
  if (ownWidth <= room) return 0;
  int length = 0;
  while (text[length] != 0) ++length;
  LONG width = ownWidth / length;
  while (width > 1 && TextWidthInFont(dc, text, width) > room) --width;
  return width;
}

// Every digit of the face has the same advance; "0" stands for them all.
bool DigitsLegibleAt(HDC dc, LONG width) {
  const int digitWidth = width == 0 ? TextWidth(dc, u"0") : TextWidthInFont(dc, u"0", width);
  return digitWidth >= kNarrowestDigitWidth * appState.scale;
}
