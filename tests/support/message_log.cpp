/*
 * Records the messages that windows of one test class receive and compares them with an expected
 * sequence. ScriptedBoot registers the class, so its SetUp must run before MakeWindow; from then
 * on RecordingProcedure appends to a shared log, which Recorded filters and SequenceIs checks. The
 * log, the window names and the reaction live in one static state that is reset around each test.
 */
#include "tests/support/message_log.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace message_log {

namespace {

struct LogState {
  std::vector<Received> received;
  std::map<std::uint32_t, std::string> names;
  Reaction reaction;
};

LogState& State() {
  static LogState state;
  return state;
}

LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before the reaction runs, so a reaction that reads the log finds its own message there.
  State().received.push_back(Received{window, message, wParam, lParam});
  if (State().reaction) {
    // An empty answer hands the message on to the default procedure; any other answer, 0 included,
    // ends it here.
    if (auto answer = State().reaction(window, message, wParam, lParam)) return *answer;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

std::string MessageName(UINT message) {
  static const std::map<UINT, const char*> names = {
      {WM_CREATE, "WM_CREATE"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_SETTEXT, "WM_SETTEXT"},
      {WM_GETTEXT, "WM_GETTEXT"},
      {WM_PAINT, "WM_PAINT"},
      {WM_CLOSE, "WM_CLOSE"},
      {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"},
      {WM_CHAR, "WM_CHAR"},
      {WM_COMMAND, "WM_COMMAND"},
      {WM_TIMER, "WM_TIMER"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"},
  };
  auto found = names.find(message);
  if (found != names.end()) return found->second;
  // Messages from WM_USER up are shown by their offset, so WM_USER + 5 reads "WM_USER+5".
  if (message >= WM_USER) return "WM_USER+" + std::to_string(message - WM_USER);
  return "message " + std::to_string(message);
}

std::string WindowName(HWND window) {
  auto found = State().names.find(static_cast<std::uint32_t>(window));
  // A window that was never named goes by its handle, such as "window 7", and can be expected
  // under that text.
  return found == State().names.end() ? "window " + std::to_string(window) : found->second;
}

std::string Describe(const std::vector<Received>& received) {
  std::ostringstream text;
  for (const Received& entry : received) {
    text << "  " << WindowName(entry.window) << " " << MessageName(entry.message) << "\n";
  }
  return text.str();
}

std::string Describe(const std::vector<Expected>& expected) {
  std::ostringstream text;
  for (const Expected& entry : expected) {
    text << "  " << entry.window << " " << MessageName(entry.message)
         << (entry.optional ? " (optional)" : "") << "\n";
  }
  return text.str();
}

bool Matches(const Received& received, const Expected& expected) {
  return received.message == expected.message && WindowName(received.window) == expected.window;
}

}  // namespace

std::vector<Received> Recorded(std::initializer_list<UINT> only) {
  std::vector<Received> chosen;
  for (const Received& entry : State().received) {
    // An empty list selects every message; the order of arrival is kept either way.
    if (only.size() == 0 || std::find(only.begin(), only.end(), entry.message) != only.end()) {
      chosen.push_back(entry);
    }
  }
  return chosen;
}

// Names and the reaction stay, so a test can clear the log midway and go on with the same windows.
void ClearLog() { State().received.clear(); }

void React(Reaction reaction) { State().reaction = std::move(reaction); }

HWND MakeWindow(const char* name, DWORD style, HWND parent, DWORD exStyle, RECT bounds) {
  HWND window = CreateWindowExW(exStyle, kRecordingClass, u"", style, bounds.left, bounds.top,
                                bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                                HMENU{}, kTestInstance, nullptr);
  // Messages sent during creation arrive before the name exists. The log holds handles and looks
  // names up when comparing, so those messages still match by name.
  Name(window, name);
  return window;
}

void Name(HWND window, const char* name) {
  State().names[static_cast<std::uint32_t>(window)] = name;
}

::testing::AssertionResult SequenceIs(const std::vector<Received>& received,
                                      const std::vector<Expected>& expected) {
  std::size_t next = 0;
  bool matched = true;
  for (const Expected& entry : expected) {
    // Matching goes forward only. An optional entry takes the next message if it fits and is
    // passed over if not; a required entry that does not fit ends the comparison.
    if (next < received.size() && Matches(received[next], entry)) {
      ++next;
    } else if (!entry.optional) {
      matched = false;
      break;
    }
  }
  // Messages left over after the last expected entry also make it fail.
  if (matched && next == received.size()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected:\n"
                                       << Describe(expected) << "received:\n"
                                       << Describe(received);
}

void ScriptedBoot::SetUp() {
  // Replaces the whole state, so no names, messages or reaction carry over from an earlier test.
  State() = LogState{};
  ScriptedHost::SetUp();
  WNDCLASSW recording{};
  recording.lpfnWndProc = RecordingProcedure;
  recording.hInstance = kTestInstance;
  recording.lpszClassName = kRecordingClass;
  ASSERT_NE(RegisterClassW(&recording), 0);
}

void ScriptedBoot::TearDown() {
  // The host goes first, so messages its teardown may send still find the reaction and names in
  // place; the reset then drops them all.
  ScriptedHost::TearDown();
  State() = LogState{};
}

}  // namespace message_log
