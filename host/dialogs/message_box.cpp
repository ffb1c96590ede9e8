// MessageBoxW: a modal box on the screen, and what tests see of the boxes.
//
// The box is a top-most window of the device's own, centred on the screen.
// Its nested loop goes on dispatching every window's messages (ticks and
// paints included) until a button is pressed: by the stylus, by Enter or
// Escape, by PressMessageBoxButton, or by the automatic answer of a test.
#include <algorithm>

#include "host/dialogs/message_box_layout.h"
#include "host/dialogs/message_boxes.h"
#include "host/system/coordinates.h"
#include "host/windowing/device_windows.h"
#include "host/windowing/modal_loop.h"
#include "host/windowing/window_store.h"

namespace host {

namespace {

constexpr const char16_t* kBoxClass = u"MessageBox";
constexpr const char16_t* kDefaultCaption = u"Error";

struct OpenBox {
  HWND window{};
  std::size_t record = 0;
  message_box::Layout layout;
  int pressed = 0;  // the button the stylus went down on
  bool done = false;
};

struct Boxes {
  std::vector<MessageBoxRecord> shown;
  std::vector<OpenBox*> open;  // innermost last
  int automaticAnswer = 0;
};

Boxes& TheBoxes() {
  static Boxes boxes;
  return boxes;
}

OpenBox* BoxOf(HWND window) {
  for (OpenBox* box : TheBoxes().open) {
    if (box->window == window) return box;
  }
  return nullptr;
}

bool HasButton(const OpenBox& box, int id) {
  return std::any_of(box.layout.buttons.begin(), box.layout.buttons.end(),
                     [id](const message_box::Button& button) { return button.id == id; });
}

int ButtonAt(const OpenBox& box, LPARAM where) {
  int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(where)));
  int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(where)));
  for (const message_box::Button& button : box.layout.buttons) {
    if (RectContains(button.rect, x, y)) return button.id;
  }
  return 0;
}

void Answer(OpenBox* box, int button) {
  if (box->done) return;
  TheBoxes().shown[box->record].answer = button;
  box->done = true;
}

// Ending the program answers Cancel, or No, as the buttons allow; a box
// with OK alone answers OK.
int CancelAnswer(const OpenBox& box) {
  for (int id : {IDCANCEL, IDNO}) {
    if (HasButton(box, id)) return id;
  }
  return box.layout.buttons.back().id;
}

// Enter takes the first button (OK, Yes); Escape the last (OK, No).
void AnswerByKey(OpenBox* box, WPARAM key) {
  if (key == VK_RETURN) Answer(box, box->layout.buttons.front().id);
  if (key == VK_ESCAPE) Answer(box, box->layout.buttons.back().id);
}

void PaintBox(HWND window, const OpenBox& box) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  const MessageBoxRecord& record = TheBoxes().shown[box.record];
  message_box::Paint(dc, box.layout, record.caption, record.text);
  EndPaint(window, &paint);
}

LRESULT BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  OpenBox* box = BoxOf(window);
  if (!box) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      PaintBox(window, *box);
      return 0;
    case WM_LBUTTONDOWN:
      box->pressed = ButtonAt(*box, lParam);
      return 0;
    case WM_LBUTTONUP:
      if (box->pressed != 0 && ButtonAt(*box, lParam) == box->pressed) Answer(box, box->pressed);
      box->pressed = 0;
      return 0;
    case WM_KEYDOWN:
      AnswerByKey(box, wParam);
      return 0;
    case WM_CLOSE:
      return 0;  // a box closes only through its buttons
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HWND CreateBoxWindow(const RECT& bounds, HWND owner) {
  RegisterDeviceClass(kBoxClass, BoxProcedure);
  return CreateWindowExW(WS_EX_TOPMOST, kBoxClass, u"", WS_POPUP, bounds.left, bounds.top,
                         bounds.right - bounds.left, bounds.bottom - bounds.top, owner, HMENU{},
                         kHostInstance, nullptr);
}

int RunBox(OpenBox* box, HWND owner) {
  ModalOwner ownership(owner);
  box->window = CreateBoxWindow(box->layout.bounds, owner);
  if (box->window == HWND{}) return 0;
  ShowWindow(box->window, SW_SHOW);
  RunModalLoop(box->done, CancelAs{[box] { Answer(box, CancelAnswer(*box)); }}, [box] {
    int automatic = TheBoxes().automaticAnswer;
    if (automatic == 0) return;
    Answer(box, HasButton(*box, automatic) ? automatic : box->layout.buttons.front().id);
  });
  DestroyWindow(box->window);
  return TheBoxes().shown[box->record].answer;
}

}  // namespace

const std::vector<MessageBoxRecord>& MessageBoxesShown() { return TheBoxes().shown; }

bool MessageBoxOpen() { return !TheBoxes().open.empty(); }

bool PressMessageBoxButton(int button) {
  if (TheBoxes().open.empty()) return false;
  OpenBox* box = TheBoxes().open.back();
  if (box->done || !HasButton(*box, button)) return false;
  Answer(box, button);
  return true;
}

void AnswerMessageBoxesWith(int button) { TheBoxes().automaticAnswer = button; }

void ResetMessageBoxes() { TheBoxes() = Boxes{}; }

}  // namespace host

// Answers the button pressed; 0 when the box could not be shown or a quit
// message ended it.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  if (owner != HWND{} && !host::windows::FindWindowRecord(owner)) return 0;
  host::Boxes& boxes = host::TheBoxes();
  host::MessageBoxRecord record;
  record.owner = owner;
  record.text = text ? text : u"";
  record.captionGiven = caption != nullptr;
  record.caption = caption ? caption : host::kDefaultCaption;
  record.type = type;
  boxes.shown.push_back(record);

  host::OpenBox box;
  box.record = boxes.shown.size() - 1;
  box.layout = host::message_box::LayOut(record.text, type);
  boxes.open.push_back(&box);
  int answer = host::RunBox(&box, owner);
  std::erase(host::TheBoxes().open, &box);
  return answer;
}
