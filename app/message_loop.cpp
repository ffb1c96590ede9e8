/*
 * Pumps messages until WM_QUIT, whose code becomes the result.
 */
#include "app/start_up.h"
#include "platform/resources.h"
#include "platform/windows.h"

int RunMessageLoop(HINSTANCE instance) {
  HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(kAcceleratorTable));
  MSG message{};
  while (GetMessageW(&message, HWND{}, 0, 0)) {
    // A translated key has already sent its command; dispatching it too would handle it twice.
    if (TranslateAcceleratorW(message.hwnd, accelerators, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
