// The shell's taskbar: a top-most strip across the top of the screen with a
// blue gradient, the start flag at the left, the clock at the right and the
// tray's icons beside it. It paints itself through the platform's own
// drawing calls, like any window. A press on a tray icon reaches the icon's
// owner as its callback message, as the stylus goes down and comes up.
#include "host/shell/taskbar.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "host/drawing/icon_drawing.h"
#include "host/drawing/screen.h"
#include "host/drawing/screenshot.h"
#include "host/drawing/solid_fill.h"
#include "host/shell/notification_store.h"
#include "host/shell/shell_host.h"
#include "host/shell/shell_records.h"
#include "host/system/event_source.h"
#include "host/windowing/device_windows.h"
#include "host/windowing/input.h"
#include "platform/format.h"
#include "platform/gdi.h"
#include "platform/time.h"
#include "platform/windows.h"

namespace host {
namespace {

constexpr char16_t kTaskbarClass[] = u"HHTaskBar";
constexpr UINT kClockTimer = 1;
constexpr int kMargin = 4;     // at scale 1
constexpr int kIconSize = 16;  // a tray icon, at scale 1
constexpr int kFlagPane = 7;   // a pane of the start flag, at scale 1
constexpr COLORREF kGradientTop = RGB(0x5A, 0x8E, 0xE0);
constexpr COLORREF kGradientBottom = RGB(0x0C, 0x34, 0x94);

HWND taskbar{};

// The clock's text as last painted: "HH:MM".
char16_t clockShown[8] = u"";

// A tray icon where it was last painted.
struct PlacedIcon {
  RECT rect{};
  HWND owner{};
  UINT id = 0;
};
std::vector<PlacedIcon> placedIcons;
// The icon the stylus went down on, until it comes up.
std::optional<PlacedIcon> pressedIcon;

BYTE Mix(COLORREF top, COLORREF bottom, int shift, int row, int rows) {
  const int a = static_cast<int>((top >> shift) & 0xFF),
            b = static_cast<int>((bottom >> shift) & 0xFF);
  return static_cast<BYTE>(a + (b - a) * row / (rows > 1 ? rows - 1 : 1));
}

// Four coloured panes with a gap between them.
void PaintStartFlag(HDC dc, int scale) {
  const int pane = kFlagPane * scale, gap = scale, left = kMargin * scale;
  const int top = (kTaskbarBaseHeight * scale - 2 * pane - gap) / 2;
  const COLORREF colors[] = {RGB(0xF2, 0x50, 0x22), RGB(0x7F, 0xBA, 0x00), RGB(0x00, 0xA4, 0xEF),
                             RGB(0xFF, 0xB9, 0x00)};
  for (int i = 0; i < 4; ++i) {
    const int x = left + (i % 2) * (pane + gap), y = top + (i / 2) * (pane + gap);
    FillSolid(dc, RECT{x, y, x + pane, y + pane}, colors[i]);
  }
}

void ClockText(char16_t (&text)[8]) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  wsprintfW(text, u"%02d:%02d", now.wHour, now.wMinute);
}

// Answers the clock's left edge.
int PaintClock(HDC dc, const RECT& client, int scale) {
  char16_t text[8];
  ClockText(text);
  std::copy(std::begin(text), std::end(text), std::begin(clockShown));
  const HFONT font = CreateTaskbarFont();
  const HFONT previous = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  RECT area{client.left, client.top, client.right - kMargin * scale, client.bottom};
  RECT measured = area;
  DrawTextW(dc, text, -1, &measured, DT_SINGLELINE | DT_CALCRECT);
  DrawTextW(dc, text, -1, &area, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, previous);
  DeleteObject(font);
  return area.right - (measured.right - measured.left);
}

// The tray's icons right to left, the first added nearest the clock;
// answers the left edge of the last one. Presses find them where they are
// painted.
int PaintTrayIcons(HDC dc, int clockLeft, int scale) {
  placedIcons.clear();
  Canvas canvas;
  if (!CanvasOfDc(dc, &canvas)) return clockLeft;
  const int size = kIconSize * scale, top = (kTaskbarBaseHeight * scale - size) / 2;
  int right = clockLeft - kMargin * scale;
  for (const TrayIconRecord& icon : TrayIcons()) {
    DrawIconSized(canvas, right - size, top, size, icon.icon);
    placedIcons.push_back(
        PlacedIcon{RECT{right - size, top, right, top + size}, icon.owner, icon.id});
    right -= size + kMargin * scale;
  }
  return right + kMargin * scale;
}

// With a full-screen dialog open: its "ok" at the right, its caption after
// the start flag.
void Paint(HWND window) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const int scale = ScreenScale();
  PaintTaskbarGradient(dc, client);
  PaintStartFlag(dc, scale);
  const RECT beforeDone{client.left, client.top, PaintDoneButton(dc, client), client.bottom};
  const int trayLeft = PaintTrayIcons(dc, PaintClock(dc, beforeDone, scale), scale);
  const int flagRight = (kMargin + 2 * kFlagPane + 1 + kMargin) * scale;
  PaintDialogCaption(dc, RECT{flagRight, client.top, trayLeft - kMargin * scale, client.bottom});
  EndPaint(window, &paint);
}

// The icon still in the tray that was painted under a point of the
// taskbar's client area.
const TrayIconRecord* TrayIconAt(LPARAM where) {
  const int x = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(where)));
  const int y = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(where)));
  for (const PlacedIcon& placed : placedIcons) {
    const RECT& rect = placed.rect;
    if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) continue;
    for (const TrayIconRecord& icon : TrayIcons()) {
      if (icon.owner == placed.owner && icon.id == placed.id) return &icon;
    }
  }
  return nullptr;
}

// The device's tray tells the owner which stylus event happened on its icon.
void TellOwner(const TrayIconRecord& icon, UINT stylusEvent) {
  if (icon.callbackMessage == 0) return;
  PostMessageW(icon.owner, icon.callbackMessage, icon.id, static_cast<LPARAM>(stylusEvent));
}

void PressTray(LPARAM where) {
  pressedIcon.reset();
  const TrayIconRecord* icon = TrayIconAt(where);
  if (icon == nullptr) return;
  pressedIcon = PlacedIcon{RECT{}, icon->owner, icon->id};
  TellOwner(*icon, WM_LBUTTONDOWN);
}

// The icon pressed hears of the lift wherever the stylus comes up.
void LiftFromTray() {
  if (!pressedIcon) return;
  for (const TrayIconRecord& icon : TrayIcons()) {
    if (icon.owner == pressedIcon->owner && icon.id == pressedIcon->id) {
      TellOwner(icon, WM_LBUTTONUP);
    }
  }
  pressedIcon.reset();
}

void FollowStylus(HWND window, UINT message, LPARAM where) {
  if (message == WM_LBUTTONDOWN) PressTray(where);
  if (message == WM_LBUTTONUP) LiftFromTray();
  FollowDoneButton(window, message, where);
}

// The clock turns at each full minute of local time.
UINT MillisecondsToNextMinute() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return 60000u - (now.wSecond * 1000u + now.wMilliseconds);
}

// Headless, nobody sees the clock between screenshots, so it keeps no
// timer: a screenshot draws it anew when its minute has turned.
void ShowTheMinute() {
  char16_t text[8];
  ClockText(text);
  if (taskbar == HWND{} || std::u16string_view(text) == std::u16string_view(clockShown)) return;
  InvalidateRect(taskbar, nullptr, FALSE);
  UpdateWindow(taskbar);
}

LRESULT TaskbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_TIMER:
      InvalidateRect(window, nullptr, FALSE);
      SetTimer(window, kClockTimer, MillisecondsToNextMinute(), nullptr);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      FollowStylus(window, message, lParam);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

// Lighter at the top, one colour per row.
void PaintTaskbarGradient(HDC dc, const RECT& area) {
  const int rows = area.bottom - area.top;
  for (int row = 0; row < rows; ++row) {
    const COLORREF color = RGB(Mix(kGradientTop, kGradientBottom, 0, row, rows),
                               Mix(kGradientTop, kGradientBottom, 8, row, rows),
                               Mix(kGradientTop, kGradientBottom, 16, row, rows));
    FillSolid(dc, RECT{area.left, area.top + row, area.right, area.top + row + 1}, color);
  }
}

HWND TaskbarWindow() { return taskbar; }

// The taskbar stands at the screen's top-left corner: its client points
// are screen points.
std::vector<RECT> TrayIconPlaces() {
  std::vector<RECT> places;
  places.reserve(placedIcons.size());
  for (const PlacedIcon& placed : placedIcons) places.push_back(placed.rect);
  return places;
}
int TaskbarHeight() { return kTaskbarBaseHeight * ScreenScale(); }
void ForgetTaskbar() {
  taskbar = HWND{};
  clockShown[0] = u'\0';
  SetBeforeScreenshot(nullptr);
  placedIcons.clear();
  pressedIcon.reset();
  ForgetDoneButton();
}

HFONT CreateTaskbarFont() {
  LOGFONTW logFont{};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof logFont, &logFont);
  logFont.lfWeight = FW_BOLD;
  return CreateFontIndirectW(&logFont);
}

void StartShell() {
  RegisterDeviceClass(kTaskbarClass, TaskbarProcedure);
  RegisterMenuBarClass();
  input::WatchPresses(CloseBubblesOnPressOutside);
  taskbar =
      CreateWindowExW(WS_EX_TOPMOST, kTaskbarClass, u"", WS_POPUP | WS_VISIBLE, 0, 0, ScreenWidth(),
                      TaskbarHeight(), HWND{}, HMENU{}, kHostInstance, nullptr);
  FollowOwnedWindows(taskbar, LayOutCaptionAgain);
  if (CurrentEventSource().ScreenWatched()) {
    SetTimer(taskbar, kClockTimer, MillisecondsToNextMinute(), nullptr);
  }
  SetBeforeScreenshot(ShowTheMinute);
  InvalidateRect(taskbar, nullptr, FALSE);
  UpdateWindow(taskbar);
}

}  // namespace host
