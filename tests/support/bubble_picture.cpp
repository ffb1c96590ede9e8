/*
 * Turns a notification's layout into plain text and checks the composed screen against that layout
 * pixel by pixel. BubbleText needs the layout alone, while BubbleIsOnScreen draws each text again
 * through GDI and compares the result with what the screen holds at the same place. Layout boxes
 * are relative to the bubble or to its body, so OnScreen converts them before anything is compared
 * or tapped.
 */
#include "tests/support/bubble_picture.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "host/drawing/screen.h"
#include "host/events/scripted.h"
#include "host/system/utf8.h"
#include "platform/gdi.h"
#include "platform/shell_services.h"

namespace harness {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kTitleBar = 0x104AA5;
constexpr std::uint32_t kButtonFrame = 0x404040;

struct LinePiece {
  LONG left = 0;
  std::string text;
};

// What a piece reads as: a no-break space reads as a space.
std::string Readable(const std::u32string& text) {
  std::u32string shown = text;
  std::replace(shown.begin(), shown.end(), U'\u00A0', U' ');
  return host::ToUtf8(host::FromCodePoints(shown));
}

RECT OnScreen(const host::NotificationRecord& notification, const RECT& box, bool inBody) {
  const host::BubbleLayout& layout = notification.layout;
  const LONG x = layout.bounds.left + (inBody ? layout.bodyOrigin.x : 0);
  const LONG y = layout.bounds.top + (inBody ? layout.bodyOrigin.y : 0);
  return RECT{box.left + x, box.top + y, box.right + x, box.bottom + y};
}

// The text drawn alone in the body's font over `background`.
host::Surface DrawnAlone(const std::u16string& text, bool bold, int width, int height,
                         std::uint32_t background, std::uint32_t ink, UINT format) {
  const HDC dc = CreateCompatibleDC(HDC{});
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  const HBITMAP previousBitmap = SelectObject(dc, bitmap);
  // Surface pixels hold red in the high byte, a COLORREF holds it in the low one: 0x104AA5 becomes
  // 0xA54A10.
  const auto colour = [](std::uint32_t pixel) {
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8),
               static_cast<BYTE>(pixel));
  };
  const HBRUSH brush = CreateSolidBrush(colour(background));
  RECT area{0, 0, width, height};
  FillRect(dc, &area, brush);
  DeleteObject(brush);
  const LOGFONTW logFont = host::html::BodyFont(bold);
  const HFONT font = CreateFontIndirectW(&logFont);
  const HFONT previousFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour(ink));
  // DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand
  // in the text as a character of its own.
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
            format | DT_SINGLELINE | DT_NOPREFIX);
  host::Surface picture;
  picture.Resize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF pixel = GetPixel(dc, x, y);
      // Swaps red and blue back, so the picture can be compared with the screen's pixels directly.
      picture.At(x, y) = ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
    }
  }
  // The earlier objects go back in first, because GDI objects must not be deleted while they are
  // selected into a device context.
  SelectObject(dc, previousFont);
  SelectObject(dc, previousBitmap);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return picture;
}

// The match is exact, without tolerance for colour. A pixel that falls outside the screen counts
// as a mismatch, so a bubble that is partly cut off fails.
bool ScreenShows(const host::Surface& screen, const RECT& area, const host::Surface& expected) {
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const int sx = area.left + x, sy = area.top + y;
      if (!screen.Contains(sx, sy) || screen.At(sx, sy) != expected.At(x, y)) return false;
    }
  }
  return true;
}

// Counts the dark pixels that stand for a label. The limit is strict, so the frame's own 0x404040
// is not counted, and neither is white.
int InkIn(const host::Surface& screen, const RECT& area, std::uint32_t face) {
  int ink = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      ink += screen.Contains(x, y) && (screen.At(x, y) & 0xFFFFFF) < 0x404040 &&
             screen.At(x, y) != face;
    }
  }
  return ink;
}

}  // namespace

const host::NotificationRecord* ProgramBubble(DWORD id) {
  for (const host::NotificationRecord& shown : host::Notifications()) {
    if (shown.id == id) return &shown;
  }
  return nullptr;
}

std::string BubbleText(const host::NotificationRecord& notification) {
  // Pieces of one line share the middle of their height.
  std::map<LONG, std::vector<LinePiece>> lines;
  for (const auto& text : notification.layout.body.texts) {
    const std::string shown = Readable(text.text);
    // The map's key puts a text and a button of different heights on one line: boxes from 10 to 24
    // and from 8 to 26 both give 17. Its ascending order also yields the lines from top to bottom.
    lines[(text.box.top + text.box.bottom) / 2].push_back(
        {text.box.left, text.bold ? "*" + shown + "*" : shown});
  }
  for (const auto& button : notification.layout.body.buttons) {
    lines[(button.box.top + button.box.bottom) / 2].push_back(
        {button.box.left, "[" + Readable(button.label) + "]"});
  }
  std::ostringstream out;
  for (auto& [middle, pieces] : lines) {
    // Texts were collected before buttons, so a button that stands left of a text only gets its
    // place in the line here.
    std::sort(pieces.begin(), pieces.end(),
              [](const LinePiece& a, const LinePiece& b) { return a.left < b.left; });
    for (const LinePiece& piece : pieces) out << piece.text;
    out << "\n";
  }
  return out.str();
}

::testing::AssertionResult BubbleIsOnScreen(const host::NotificationRecord& notification) {
  const host::Surface screen = host::ComposeScreen();
  const host::BubbleLayout& layout = notification.layout;
  const RECT title = OnScreen(notification, layout.title, false);
  const host::Surface titleDrawn =
      DrawnAlone(notification.title, true, title.right - title.left, title.bottom - title.top,
                 kTitleBar, kWhite, DT_LEFT | DT_VCENTER);
  if (!ScreenShows(screen, title, titleDrawn)) {
    return ::testing::AssertionFailure() << "the title is not on the screen";
  }
  for (const auto& text : layout.body.texts) {
    const RECT area = OnScreen(notification, text.box, true);
    const host::Surface drawn =
        DrawnAlone(host::FromCodePoints(text.text), text.bold, area.right - area.left,
                   area.bottom - area.top, kWhite, 0x000000, DT_LEFT);
    if (!ScreenShows(screen, area, drawn)) {
      return ::testing::AssertionFailure()
             << "\"" << Readable(text.text) << "\" is not on the screen at " << area.left << ","
             << area.top;
    }
  }
  for (const auto& button : layout.body.buttons) {
    const RECT area = OnScreen(notification, button.box, true);
    // Two opposite corners stand for the whole frame. The right and bottom edges are exclusive,
    // hence the 1 taken off.
    const bool framed = screen.At(area.left, area.top) == kButtonFrame &&
                        screen.At(area.right - 1, area.bottom - 1) == kButtonFrame;
    // Two pixels in from each edge, so that only the inside of the button is searched for ink. A
    // button without a label needs the frame alone.
    const RECT face{area.left + 2, area.top + 2, area.right - 2, area.bottom - 2};
    if (!framed || (!button.label.empty() && InkIn(screen, face, kButtonFrame) == 0)) {
      return ::testing::AssertionFailure()
             << "the button [" << Readable(button.label) << "] is not on the screen";
    }
  }
  return ::testing::AssertionSuccess();
}

POINT BubbleButtonOnScreen(const host::NotificationRecord& notification,
                           const std::u16string& label) {
  for (const auto& button : notification.layout.body.buttons) {
    if (host::FromCodePoints(button.label) != label) continue;
    const RECT area = OnScreen(notification, button.box, true);
    return POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  }
  return POINT{-1, -1};
}

void TapBubbleButtonAt(std::int64_t timeMs, const std::u16string& label, DWORD id) {
  // The label and id are captured by value, since the callback may run after the caller's string
  // is gone. A failed assertion leaves only the callback, before the stylus goes down.
  host::scripted::At(timeMs, [label, id] {
    const host::NotificationRecord* bubble = ProgramBubble(id);
    ASSERT_NE(bubble, nullptr) << "no bubble to tap";
    const POINT at = BubbleButtonOnScreen(*bubble, label);
    ASSERT_GE(at.x, 0) << "no button";
    host::scripted::StylusDown(at.x, at.y);
    // The stylus comes up at the point worked out for the press, without a new lookup, so it does
    // not matter whether the bubble is still there by then.
    host::scripted::After(100, [at] { host::scripted::StylusUp(at.x, at.y); });
  });
}

}  // namespace harness
