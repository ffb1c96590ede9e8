/*
 * Draws a notification's bubble and turns its stylus and timer messages into commands or expiry.
 * ShowBubble makes the window from the layout already held in the record; from then on
 * BubbleProcedure looks the record up by window for each message. SHNotificationAdd stores the
 * record only after ShowBubble returns, so messages sent during creation find none and get default
 * handling. The one state kept here is the current press, which painting reads to draw a button
 * down and the lift reads to decide on a command.
 */
#include "host/shell/bubble_window.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "host/controls/push_button_paint.h"
#include "host/drawing/icon_drawing.h"
#include "host/drawing/objects.h"
#include "host/drawing/solid_fill.h"
#include "host/shell/notification_store.h"
#include "host/system/text_fields.h"
#include "host/system/utf8.h"
#include "host/windowing/device_windows.h"
#include "platform/windows.h"

namespace host {
namespace {

constexpr char16_t kBubbleClass[] = u"NotificationBubble";
constexpr UINT kDurationTimer = 1;
// Durations from 2,147,484 seconds upward are cut to this many milliseconds.
constexpr UINT kLongestDurationMs = 0x7FFFFFFF;
constexpr COLORREF kFrameColour = RGB(0x40, 0x40, 0x40);
constexpr COLORREF kBodyColour = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kTitleBarColour = RGB(0x10, 0x4A, 0xA5);
constexpr COLORREF kTitleColour = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kTextColour = RGB(0x00, 0x00, 0x00);
constexpr char16_t kCommandPrefix[] = u"cmd:";

// The body button the stylus went down on, until it comes up.
struct Press {
  HWND bubble{};
  int button = -1;
};
// Shared by all bubbles, so the window is stored beside the index: button 0 of one bubble must not
// look pressed in another. A button of -1 means that no button is held.
Press press;

// DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter. The font stays
// selected on return, so the caller has to select another before deleting it.
void DrawLine(HDC dc, HFONT font, COLORREF colour, const std::u16string& text, RECT area,
              UINT format) {
  SelectObject(dc, font);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
            format | DT_SINGLELINE | DT_NOPREFIX);
}

void PaintIcon(HDC dc, const RECT& place, HICON icon) {
  Canvas canvas;
  if (CanvasOfDc(dc, &canvas))
    DrawIconSized(canvas, place.left, place.top, place.right - place.left, icon);
}

void PaintBody(HDC dc, const NotificationRecord& notification, HFONT regular, HFONT bold) {
  const BubbleLayout& layout = notification.layout;
  for (const html::PlacedText& text : layout.body.texts) {
    DrawLine(dc, text.bold ? bold : regular, kTextColour, FromCodePoints(text.text),
             InClientArea(layout, text.box), DT_LEFT);
  }
  const auto& buttons = layout.body.buttons;
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    // An index starts at 0, so a press that missed the buttons, kept as -1, matches none.
    const bool pressed =
        press.bubble == notification.window && press.button == static_cast<int>(index);
    PaintPushButton(dc, InClientArea(layout, buttons[index].box),
                    FromCodePoints(buttons[index].label), pressed);
  }
}

void Paint(HWND window, const NotificationRecord& notification) {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  const BubbleLayout& layout = notification.layout;
  const RECT client{0, 0, layout.bounds.right - layout.bounds.left,
                    layout.bounds.bottom - layout.bounds.top};
  FillSolid(dc, client, kFrameColour);
  // The frame is what remains of the first fill: this one leaves a one-pixel edge on each side.
  FillSolid(dc, RECT{1, 1, client.right - 1, client.bottom - 1}, kBodyColour);
  FillSolid(dc, layout.titleBar, kTitleBarColour);
  PaintIcon(dc, layout.icon, notification.icon);

  const LOGFONTW regularFont = html::BodyFont(false), boldFont = html::BodyFont(true);
  const HFONT regular = CreateFontIndirectW(&regularFont), bold = CreateFontIndirectW(&boldFont);
  // The stock font is selected only to learn which font the DC held, since DrawLine discards that.
  // It is put back before the two fonts are deleted, as GDI objects must not be deleted while
  // selected.
  const HGDIOBJ previousFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  DrawLine(dc, bold, kTitleColour, notification.title, layout.title, DT_LEFT | DT_VCENTER);
  PaintBody(dc, notification, regular, bold);
  SelectObject(dc, previousFont);
  DeleteObject(regular);
  DeleteObject(bold);
  EndPaint(window, &paint);
}

// The casts to SHORT keep the sign, so 0xFFFF reads as -1 and not 65535. Right and bottom edges
// are outside: a button from 10 to 50 is hit at 10 but not at 50.
int ButtonAt(const BubbleLayout& layout, LPARAM where) {
  const int x = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(where)));
  const int y = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(where)));
  const auto& buttons = layout.body.buttons;
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    const RECT area = InClientArea(layout, buttons[index].box);
    if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) {
      return static_cast<int>(index);
    }
  }
  return -1;
}

// "cmd:N" with N a command identifier, 0 to 65535.
std::optional<WORD> CommandOf(std::u16string_view name) {
  // Built from a pointer, the view ends before the terminator and has four units, so "cmd:10"
  // leaves "10" to parse.
  const std::u16string_view prefix = kCommandPrefix;
  if (!name.starts_with(prefix)) return std::nullopt;
  return ParseDecimal<WORD>(ToUtf8(name.substr(prefix.size())));
}

// A command needs the press and the lift on the same button of the same bubble. The press is
// cleared first, whatever the outcome, so the repaint shows the button up again.
void Lift(HWND window, const NotificationRecord& notification, LPARAM where) {
  const int pressed = press.bubble == window ? press.button : -1;
  press = Press{};
  InvalidateRect(window, nullptr, FALSE);
  if (pressed < 0 || ButtonAt(notification.layout, where) != pressed) return;
  const std::optional<WORD> command =
      CommandOf(notification.layout.body.buttons[static_cast<std::size_t>(pressed)].name);
  // Posting lets this call finish before the sink reacts; a sink that removes the notification in
  // its handler would otherwise erase the record still being referred to here.
  if (command) PostMessageW(notification.sink, WM_COMMAND, MAKEWPARAM(*command, 0), 0);
}

LRESULT BubbleProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // This points into the store's vector, so it holds only until a notification is added or
  // removed.
  const NotificationRecord* notification = NotificationOfBubble(window);
  if (notification == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(window, *notification);
      return 0;
    case WM_LBUTTONDOWN:
      press = Press{window, ButtonAt(notification->layout, lParam)};
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP:
      Lift(window, *notification, lParam);
      return 0;
    case WM_TIMER:
      // The record is erased and the window destroyed inside this call, so nothing after it may
      // use `notification`.
      ExpireNotification(window);
      return 0;
    case WM_DESTROY:
      if (press.bubble == window) press = Press{};
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

HWND ShowBubble(const NotificationRecord& notification) {
  RegisterDeviceClass(kBubbleClass, BubbleProcedure);
  const RECT& bounds = notification.layout.bounds;
  const HWND window =
      CreateWindowExW(WS_EX_TOPMOST, kBubbleClass, notification.title.c_str(), WS_POPUP,
                      bounds.left, bounds.top, bounds.right - bounds.left,
                      bounds.bottom - bounds.top, HWND{}, HMENU{}, kHostInstance, nullptr);
  if (window == HWND{}) return window;
  if (notification.durationSeconds > 0) {
    // The 64-bit product keeps long durations from wrapping: in 32 bits, 4,294,968 seconds would
    // become 704 ms. A duration of 0 sets no timer, and the bubble stays until something else
    // removes it.
    const UINT milliseconds = static_cast<UINT>(
        std::min<std::uint64_t>(notification.durationSeconds * 1000ull, kLongestDurationMs));
    SetTimer(window, kDurationTimer, milliseconds, nullptr);
  }
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return window;
}

}  // namespace host
