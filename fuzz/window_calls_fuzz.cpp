// Drives the host's window and drawing calls with any positions, sizes and
// rectangles, and the program's paint of its display at any stored x: a
// window created or moved anywhere, invalidated, painted, copied into and
// out of, written on, and the screen composed and its damage taken. Nothing
// the calls are given may crash the host or take it beyond its memory.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "host/drawing/screen.h"
#include "host/host.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/windows.h"
#include "tests/support/temporary_home.h"
#include "ui/taskbar_display.h"
#include "wenlox_resources.h"

namespace {

constexpr HINSTANCE kInstance = static_cast<HINSTANCE>(0x00F0220Eu);
constexpr char16_t kPlainClass[] = u"Plain";
constexpr char16_t kDisplayClass[] = u"Display";
constexpr int kLargestCalls = 48;

// Only WM_PAINT is handled here; the rest falls to DefWindowProcW. BeginPaint and EndPaint must
// stay a pair around the painting, since it is they that validate the update region: without them
// the window would still count as needing paint.
LRESULT DisplayProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  PaintTaskbarDisplay(dc, window);
  EndPaint(window, &paint);
  return 0;
}

// Fields left zero mean no icon, cursor, background brush or menu. The instance must be the one
// passed to CreateWindowExW, because a class is looked up by name and instance together.
void RegisterClassOf(LPCWSTR name, WNDPROC procedure) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = kInstance;
  windowClass.lpszClassName = name;
  RegisterClassW(&windowClass);
}

// The value of a call's int: mostly the edges of int and of the screen,
// sometimes any.
int AnyInt(FuzzedDataProvider& data) {
  // INT32_MAX - 30 suits the display's width of 30 * scale: at scale 1 the right edge lands
  // exactly on INT32_MAX, at scale 2 it would lie 30 beyond it.
  static constexpr int kEdges[] = {
      INT32_MIN, INT32_MIN + 1, -(1 << 28) - 1, -4097,          -1,       0, 1, 29, 240,
      4096,      4097,          (1 << 28) + 1,  INT32_MAX - 30, INT32_MAX};
  // Once the input has run out, ConsumeBool gives false and ConsumeIntegral the type's minimum, so
  // every later value is INT32_MIN.
  if (data.ConsumeBool()) return data.PickValueInArray(kEdges);
  return data.ConsumeIntegral<int>();
}

RECT AnyRect(FuzzedDataProvider& data) {
  // Braces fix the order of evaluation: left, top, right, bottom. Nothing sorts the edges, so
  // right may lie before left, and bottom above top.
  return RECT{AnyInt(data), AnyInt(data), AnyInt(data), AnyInt(data)};
}

class Session {
 public:
  explicit Session(FuzzedDataProvider& data) : data_(data) {}
  // Windows go in the order they were made, so a parent or owner goes before the windows created
  // under it.
  ~Session() {
    for (HWND window : windows_) DestroyWindow(window);
    for (HBITMAP bitmap : bitmaps_) DeleteObject(bitmap);
  }
  // A copy would hold the same handles, and both destructors would then destroy them.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // One call of the host, picked by the input.
  void Call() {
    using HostCall = void (Session::*)();
    // The pick depends on the number of entries and their order, so adding or moving one changes
    // what a saved input does.
    static constexpr HostCall kCalls[] = {
        &Session::CreateTopLevel, &Session::CreateChild,  &Session::Move,
        &Session::Invalidate,     &Session::Fill,         &Session::Copy,
        &Session::Write,          &Session::Pixels,       &Session::Icon,
        &Session::MakeBitmap,     &Session::PaintDisplay, &Session::Compose,
    };
    (this->*data_.PickValueInArray(kCalls))();
  }

 private:
  HWND AnyWindow() {
    // An empty list must be tested first: it keeps size() - 1 on the next line from wrapping round
    // to the largest size_t.
    if (windows_.empty() || data_.ConsumeBool()) return FindWindowW(u"HHTaskBar", nullptr);
    return windows_[data_.ConsumeIntegralInRange<std::size_t>(0, windows_.size() - 1)];
  }

  void CreateTopLevel() { Create(HWND{}, WS_POPUP); }
  // The parent may itself be a child made earlier, so nesting can grow several levels deep.
  void CreateChild() { Create(AnyWindow(), WS_CHILD); }

  void Create(HWND parent, DWORD style) {
    const DWORD visible = data_.ConsumeBool() ? WS_VISIBLE : 0;
    const DWORD topMost = data_.ConsumeBool() ? WS_EX_TOPMOST : 0;
    const HWND window =
        CreateWindowExW(topMost, kPlainClass, u"", style | visible, AnyInt(data_), AnyInt(data_),
                        AnyInt(data_), AnyInt(data_), parent, HMENU{}, kInstance, nullptr);
    // A refused creation is not kept, so AnyWindow and the destructor meet only handles that were
    // really given out.
    if (window != HWND{}) windows_.push_back(window);
  }

  void Move() {
    static constexpr UINT kFlags[] = {
        0, SWP_NOMOVE, SWP_NOSIZE, SWP_NOZORDER, SWP_SHOWWINDOW, SWP_HIDEWINDOW};
    SetWindowPos(AnyWindow(), data_.ConsumeBool() ? HWND_TOPMOST : HWND_TOP, AnyInt(data_),
                 AnyInt(data_), AnyInt(data_), AnyInt(data_), data_.PickValueInArray(kFlags));
  }

  void Invalidate() {
    const HWND window = AnyWindow();
    const RECT rect = AnyRect(data_);
    // A null rectangle means the whole client area. UpdateWindow then has WM_PAINT handled at
    // once, as no message loop runs here.
    InvalidateRect(window, data_.ConsumeBool() ? &rect : nullptr, data_.ConsumeBool());
    UpdateWindow(window);
  }

  void Fill() {
    const HWND window = AnyWindow();
    const HDC dc = GetDC(window);
    const HBRUSH brush = CreateSolidBrush(RGB(200, 20, 20));
    const RECT rect = AnyRect(data_);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
  }

  void Copy() {
    const HWND window = AnyWindow();
    const HDC dc = GetDC(window);
    const HDC memory = CreateCompatibleDC(dc);
    const HBITMAP bitmap = CreateCompatibleBitmap(memory, 40, 30);
    // A new memory DC starts with a bitmap of a single pixel, so the 40 by 30 one has to be
    // selected before copying. The previous one is put back afterwards, because a bitmap still
    // selected into a DC cannot be deleted.
    const HBITMAP previous = SelectObject(memory, bitmap);
    const bool intoWindow = data_.ConsumeBool();
    // The size and source position are drawn without regard to the 40 by 30 bitmap, so either side
    // of the copy may reach far outside its surface.
    BitBlt(intoWindow ? dc : memory, AnyInt(data_), AnyInt(data_), AnyInt(data_), AnyInt(data_),
           intoWindow ? memory : dc, AnyInt(data_), AnyInt(data_), SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, dc);
  }

  void Write() {
    const HWND window = AnyWindow();
    const HDC dc = GetDC(window);
    LOGFONTW logFont{};
    logFont.lfHeight = AnyInt(data_);
    // Width 0 leaves the font mapper to choose a width that matches the height.
    logFont.lfWidth = data_.ConsumeBool() ? AnyInt(data_) : 0;
    const HFONT font = CreateFontIndirectW(&logFont);
    const HFONT previous = SelectObject(dc, font);
    const std::string bytes = data_.ConsumeRandomLengthString(24);
    // Each byte becomes one UTF-16 unit. Where char is signed, bytes from 0x80 up are
    // sign-extended: 0xE9 becomes 0xFFE9.
    std::u16string text(bytes.begin(), bytes.end());
    RECT rect = AnyRect(data_);
    static constexpr UINT kFormats[] = {
        DT_CENTER,    DT_BOTTOM | DT_CENTER,      DT_VCENTER | DT_RIGHT,
        DT_WORDBREAK, DT_SINGLELINE | DT_VCENTER, DT_CALCRECT};
    // Length -1 makes the text end at its first zero unit, even if more bytes were drawn.
    // DT_CALCRECT writes the measured size into the rectangle instead of drawing, which is why it
    // is not const.
    DrawTextW(dc, text.c_str(), -1, &rect, data_.PickValueInArray(kFormats));
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(window, dc);
  }

  void Pixels() {
    const HWND window = AnyWindow();
    const HDC dc = GetDC(window);
    SetPixel(dc, AnyInt(data_), AnyInt(data_), RGB(1, 2, 3));
    GetPixel(dc, AnyInt(data_), AnyInt(data_));
    ReleaseDC(window, dc);
  }

  void Icon() {
    const HWND window = AnyWindow();
    const HDC dc = GetDC(window);
    static const HICON icon = LoadIconW(host::LoadModule(kWenloxResources), MAKEINTRESOURCEW(131));
    DrawIcon(dc, AnyInt(data_), AnyInt(data_), icon);
    ReleaseDC(window, dc);
  }

  void MakeBitmap() {
    const HDC dc = CreateCompatibleDC(HDC{});
    // These bitmaps are never selected into a DC; they stay allocated until the session ends, so
    // their memory adds up over the calls.
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, AnyInt(data_), AnyInt(data_));
    if (bitmap != HBITMAP{}) bitmaps_.push_back(bitmap);
    DeleteDC(dc);
  }

  // The display as the program makes it: owned by the taskbar, at the
  // stored x past the taskbar's left edge, painted by the program.
  void PaintDisplay() {
    // Both settings come before the creation and UpdateWindow, so that the position and the paint
    // use this call's values.
    appState.settings.taskbarX = AnyInt(data_);
    appState.traffic.online = data_.ConsumeBool();
    const HWND window =
        CreateWindowExW(WS_EX_TOPMOST, kDisplayClass, u"Wenlox", WS_VISIBLE,
                        appState.settings.taskbarX, 0, 30 * appState.scale, 26 * appState.scale,
                        FindWindowW(u"HHTaskBar", nullptr), HMENU{}, kInstance, nullptr);
    if (window == HWND{}) return;
    windows_.push_back(window);
    UpdateWindow(window);
  }

  void Compose() {
    host::ComposeScreen();
    host::TakeScreenDamage(&damage_);
  }

  FuzzedDataProvider& data_;
  std::vector<HWND> windows_;
  std::vector<HBITMAP> bitmaps_;
  std::vector<RECT> damage_;
};

}  // namespace

// The devices live in a home of the target's own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Being static, the home outlasts this function and serves every input of the process.
  static const harness::ProgramHome home;
  return 0;
}

// Each input runs on a device booted for it, so that it does the same
// whenever it runs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  host::DeviceConfig config;
  config.source = host::EventSourceKind::Scripted;
  config.screenWidth = data.ConsumeBool() ? 480 : 240;
  // Gives 240 by 320 or 480 by 640.
  config.screenHeight = config.screenWidth * 4 / 3;
  host::Boot(config);
  // appState is global and PaintDisplay changes it, so it is reset for each input; the scale is
  // set after the reset, which could otherwise undo it.
  ResetAppState();
  appState.scale = config.screenWidth > 320 ? 2 : 1;
  RegisterClassOf(kPlainClass, DefWindowProcW);
  RegisterClassOf(kDisplayClass, DisplayProcedure);
  {
    // The inner block ends the session, destroying its windows and bitmaps, while the device is
    // still on.
    Session session(data);
    // The bytes are checked only between calls, so the last call may run out midway and finish on
    // the provider's minimum values.
    for (int call = 0; call < kLargestCalls && data.remaining_bytes() > 0; ++call) session.Call();
    // Composes once with the session's windows still present, even if the input never picked
    // Compose.
    host::ComposeScreen();
  }
  host::PowerOff();
  return 0;
}
