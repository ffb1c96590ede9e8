// What the host's message boxes showed, whether one is open (MessageBoxOpen,
// declared for the window system in host/windowing/message_box_access.h),
// and answering them from a test.
#pragma once

#include <string>
#include <vector>

#include "host/windowing/message_box_access.h"
#include "platform/types.h"

namespace host {

struct MessageBoxRecord {
  HWND owner{};
  std::u16string text;
  std::u16string caption;  // the platform's default caption when none was given
  bool captionGiven = false;
  UINT type = 0;
  int answer = 0;  // the button that closed it; 0 while it is open
};

// Every box shown since boot, in order.
const std::vector<MessageBoxRecord>& MessageBoxesShown();
// Presses a button (IDOK, IDYES, IDNO) of the open box; false when none is
// open or it has no such button.
bool PressMessageBoxButton(int button);
// Scripted tests: every box that opens from now on is answered with this
// button as soon as its loop first waits (0 turns the automatic answer off).
void AnswerMessageBoxesWith(int button);

// Forgets every box (power-off).
void ResetMessageBoxes();

}  // namespace host
