// CreateWindowExW and DestroyWindow.
#include <set>

#include "host/windowing/message_queue.h"
#include "host/windowing/timers.h"
#include "host/windowing/window_store.h"

using host::windows::LookUpWindow;
using host::windows::TheStore;
using host::windows::Window;
using host::windows::WindowClass;

namespace {

// Backing surfaces start white until their window paints.
constexpr std::uint32_t kUnpaintedPixel = 0x00FFFFFFu;

// The creating instance's own class first; otherwise any class of that name,
// as the device's system-wide classes are found from every module.
WindowClass* ClassForCreation(LPCWSTR name, HINSTANCE instance) {
  if (WindowClass* own = host::windows::FindClass(name, instance)) return own;
  for (auto& windowClass : TheStore().classes) {
    if (WindowClass* found = host::windows::FindClass(name, windowClass->instance)) return found;
  }
  return nullptr;
}

// Children are owned by nobody; the owner of a top-level window is always a
// top-level window.
bool PlaceInFamily(Window* window, HWND parent) {
  // Without a parent a top-level window simply has no owner, but a child has nowhere to go and is
  // refused.
  if (parent == HWND{}) {
    if (!window->IsChild()) return true;
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return false;
  }
  Window* relative = host::windows::FindWindowRecord(parent);
  if (!relative) return false;
  if (window->IsChild()) {
    window->parent = parent;
  } else {
    // The given window may itself be a child: naming a button here makes the button's top-level
    // window the owner.
    window->owner = host::windows::TopLevelOf(relative)->handle;
  }
  return true;
}

std::unique_ptr<Window> NewWindow(const WindowClass& windowClass, DWORD exStyle, LPCWSTR title,
                                  DWORD style, RECT bounds, HMENU menu, HINSTANCE instance) {
  auto window = std::make_unique<Window>();
  window->className = windowClass.name;
  window->classInstance = windowClass.instance;
  window->classStyle = windowClass.style;
  window->procedure = windowClass.procedure;
  window->instance = instance;
  window->menu = menu;
  // Visibility is held back so that the window stays hidden while WM_CREATE runs; CreateWindowExW
  // shows it at the end, going by the caller's own style argument.
  window->style = style & ~WS_VISIBLE;
  window->exStyle = exStyle;
  window->bounds = bounds;
  if (title) window->title = title;
  return window;
}

HWND Enter(std::unique_ptr<Window> window) {
  auto& store = TheStore();
  store.nextHandle += 4;  // handles keep their low bits clear
  window->handle = static_cast<HWND>(store.nextHandle);
  // Only a top-level window gets a surface and a place in zOrder here, so CreateWindowExW must
  // have checked with SurfacesFit before calling.
  if (!window->IsChild()) {
    window->surface.Resize(window->Width(), window->Height(), kUnpaintedPixel);
    store.zOrder.push_back(window->handle);
  }
  HWND handle = window->handle;
  store.windows[store.nextHandle] = std::move(window);
  return handle;
}

// A parent is listed before its children, and DestroyWindow relies on that order when it sends
// WM_DESTROY.
void CollectFamily(Window* window, std::vector<Window*>* family) {
  family->push_back(window);
  for (Window* child : host::windows::ChildrenOf(window->handle)) CollectFamily(child, family);
}

// Works in two passes. The first needs every record alive and copies the handles out; the second
// erases the records, after which the pointers in the family must not be used.
void Forget(const std::vector<Window*>& family) {
  auto& store = TheStore();
  std::set<std::uint32_t> handles;
  for (Window* window : family) {
    host::windows::WithdrawFromPeers(window);
    handles.insert(static_cast<std::uint32_t>(window->handle));
  }
  for (std::uint32_t handle : handles) {
    host::timers::KillTimersOf(static_cast<HWND>(handle));
    host::messages::DiscardMessagesOf(static_cast<HWND>(handle));
    std::erase(store.zOrder, static_cast<HWND>(handle));
    store.windows.erase(handle);
  }
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* createParam) {
  WindowClass* windowClass = className ? ClassForCreation(className, instance) : nullptr;
  if (!windowClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return HWND{};
  }
  auto window = NewWindow(*windowClass, exStyle, title, style,
                          host::windows::WindowBounds(x, y, width, height), menu, instance);
  // Up to here the window belongs to the local pointer alone, so a failure frees it and leaves the
  // store untouched.
  if (!PlaceInFamily(window.get(), parent)) return HWND{};
  if (!window->IsChild() && !host::windows::SurfacesFit(nullptr, window->bounds)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HWND{};
  }
  HWND handle = Enter(std::move(window));

  // Carries the caller's arguments as given, WS_VISIBLE included, not the values stored in the
  // window. It lives on this stack frame, so a handler must not keep its address after WM_CREATE.
  CREATESTRUCTW creation{
      createParam, instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
      title,       className, exStyle};
  LRESULT answer = SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&creation));
  if (answer == -1) {
    DestroyWindow(handle);
    return HWND{};
  }
  // The WM_CREATE handler may have destroyed the window, so it is looked up again by handle and
  // creation fails if it is gone.
  Window* created = LookUpWindow(handle);
  if (!created) return HWND{};
  host::windows::PublishToPeers(created);
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return handle;
}

// Owned windows go first, each wholly; then the window leaves the screen,
// and WM_DESTROY reaches it before its children.
BOOL DestroyWindow(HWND handle) {
  Window* window = host::windows::FindWindowRecord(handle);
  if (!window) return FALSE;
  // A WM_DESTROY handler may call DestroyWindow on the same window again; it gets TRUE at once,
  // and the teardown already under way goes on.
  if (window->destroying) return TRUE;
  for (Window* owned : host::windows::OwnedBy(handle)) DestroyWindow(owned->handle);

  std::vector<Window*> family;
  CollectFamily(window, &family);
  // The whole family is marked before any message goes out. A handler that destroys one of the
  // children then returns early above, and the pointers in this list stay valid for the loop
  // below.
  for (Window* member : family) member->destroying = true;
  if (window->visible) host::windows::DamageWindowArea(window);
  window->visible = false;
  host::windows::PassActivationFrom(window);
  for (Window* member : family) SendMessageW(member->handle, WM_DESTROY, 0, 0);

  // Windows created during WM_DESTROY as children go with their parent.
  family.clear();
  CollectFamily(window, &family);
  Forget(family);
  return TRUE;
}
