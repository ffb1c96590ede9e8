// Message-sequence testing of the host's window system.
//
// Windows of the recording class write every message they receive into a
// log; a test names its windows and compares the log with a constant table
// of what it expects, and a mismatch prints both sequences whole.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/windows.h"
#include "tests/support/scripted_host.h"

namespace message_log {

inline constexpr const char16_t* kRecordingClass = u"Recording";
inline constexpr HINSTANCE kTestInstance = static_cast<HINSTANCE>(0x7E570000u);

struct Received {
  HWND window{};
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct Expected {
  const char* window;  // the name the test gave it
  UINT message;
  bool optional = false;  // may be missing from what was received
};

// What the recording windows received, oldest first; only these messages
// when `only` is given.
std::vector<Received> Recorded(std::initializer_list<UINT> only = {});
void ClearLog();

// A reaction of the test to a message before the default handling; an
// answer ends the handling with it.
using Reaction = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
void React(Reaction reaction);

// A window of the recording class, named for the printed sequences.
HWND MakeWindow(const char* name, DWORD style = WS_POPUP, HWND parent = HWND{}, DWORD exStyle = 0,
                RECT bounds = {0, 0, 40, 30});
void Name(HWND window, const char* name);

// Passes when `received` is `expected` in order, optional entries aside.
::testing::AssertionResult SequenceIs(const std::vector<Received>& received,
                                      const std::vector<Expected>& expected);

// The device of harness::ScriptedHost, with the recording class registered
// and the log empty at the start of each test.
class ScriptedBoot : public harness::ScriptedHost {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace message_log
