// SHRecognizeGesture: a press held still for the hold time is the
// context-menu gesture, answered while the stylus is still down; a lift or a
// move first is a tap. Meanwhile the thread's messages go on and a ring of
// dots grows round the press on the screen, gone once the gesture is decided.
#include <gtest/gtest.h>

#include <vector>

#include "host/drawing/screen.h"
#include "host/events/scripted.h"
#include "host/windowing/input.h"
#include "host/windowing/modal_loop.h"
#include "platform/shell.h"
#include "tests/support/case_names.h"
#include "tests/support/message_log.h"

namespace {

using message_log::MakeWindow;
using message_log::React;

// The middle of kWindow, so the stylus goes down on the window under test and the furthest move,
// ten pixels, stays inside it.
constexpr POINT kPress{60, 150};
constexpr RECT kWindow{0, 100, 120, 200};
constexpr std::int64_t kPressMs = 1000;
// The ring is found by this exact colour.
constexpr std::uint32_t kRingPixel = 0xE02020;

struct Step {
  std::int64_t atMs;
  UINT message;  // WM_MOUSEMOVE or WM_LBUTTONUP
  POINT point;
};

// Any message other than these two is ignored.
void Deliver(const Step& step) {
  if (step.message == WM_MOUSEMOVE) host::scripted::StylusMove(step.point.x, step.point.y);
  if (step.message == WM_LBUTTONUP) host::scripted::StylusUp(step.point.x, step.point.y);
}

// The answer and the time start at values no row expects, so an outcome that was never filled in
// fails the comparison.
struct Outcome {
  DWORD answer = 0xFFFFFFFF;
  std::int64_t decidedMs = -1;
  bool downWhenDecided = false;
};

// The press position comes packed as in a mouse message, x in the low word and y in the high word:
// {60, 150} arrives as 150 * 65536 + 60.
SHRGINFO Record(HWND window, LPARAM where) {
  SHRGINFO info{};
  info.cbSize = sizeof info;
  info.hwndClient = window;
  info.ptDown =
      POINT{LOWORD(static_cast<std::uintptr_t>(where)), HIWORD(static_cast<std::uintptr_t>(where))};
  info.dwFlags = SHRG_RETURNCMD;
  return info;
}

using Adjustment = void (*)(SHRGINFO*);
void AsItIs(SHRGINFO*) {}

// Presses at kPressMs, runs the steps, and recognises the gesture as the
// window handles its WM_LBUTTONDOWN, with the record `adjust` leaves.
Outcome RecognizeThePress(const std::vector<Step>& steps, Adjustment adjust = AsItIs) {
  const HWND window = MakeWindow("pressed", WS_POPUP | WS_VISIBLE, HWND{}, 0, kWindow);
  Outcome outcome;
  // Set by the handler once the gesture has an answer. It keeps a later press from being handled
  // again, and it is what the modal loop waits for.
  bool done = false;
  React([&](HWND target, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_LBUTTONDOWN || done) return std::nullopt;
    SHRGINFO info = Record(target, lParam);
    adjust(&info);
    // The call returns only when the gesture is decided, so the clock and the stylus read straight
    // after it give the moment of the decision.
    outcome.answer = SHRecognizeGesture(&info);
    outcome.decidedMs = host::scripted::Now();
    outcome.downWhenDecided = host::input::CurrentPress().down;
    done = true;
    return 0;
  });
  // The press is queued ahead of the steps, because one row lifts the stylus at the same 1000 ms.
  host::scripted::At(kPressMs, [] { host::scripted::StylusDown(kPress.x, kPress.y); });
  for (const Step& step : steps) host::scripted::At(step.atMs, [step] { Deliver(step); });
  // A guard at 6000 ms, well after the last step of any row: it reports a failure if the loop is
  // still running by then.
  host::scripted::At(kPressMs + 5000, [] { ADD_FAILURE() << "the gesture was never decided"; });
  host::RunModalLoop(done);
  DestroyWindow(window);
  return outcome;
}

// The times are absolute on the scripted clock, so a decision at 1500 is 500 ms after the press.
struct GestureCase {
  const char* name;
  std::vector<Step> steps;
  DWORD answer;
  std::int64_t decidedMs;
  bool downWhenDecided;
  Adjustment adjust = AsItIs;
  friend void PrintTo(const GestureCase& row, std::ostream* out) { *out << row.name; }
};

class Gesture : public message_log::ScriptedBoot,
                public testing::WithParamInterface<GestureCase> {};

TEST_P(Gesture, IsDecidedByTheStylus) {
  const GestureCase& row = GetParam();
  const Outcome outcome = RecognizeThePress(row.steps, row.adjust);
  EXPECT_EQ(outcome.answer, row.answer);
  EXPECT_EQ(outcome.decidedMs, row.decidedMs);
  EXPECT_EQ(outcome.downWhenDecided, row.downWhenDecided);
}

constexpr POINT Offset(int dx, int dy) { return POINT{kPress.x + dx, kPress.y + dy}; }

// The hold time is 500 ms, counted from the press at 1000. A move of five pixels along both axes
// is still a hold, six along one is not, and coming back does not undo a stray: that row is
// decided at 1100. The last three rows spoil the record, and are answered 0 at 1000 itself,
// without waiting and with the stylus still down.
INSTANTIATE_TEST_SUITE_P(
    Presses, Gesture,
    testing::Values(
        GestureCase{"held still", {{2000, WM_LBUTTONUP, kPress}}, GN_CONTEXTMENU, 1500, true},
        GestureCase{"lifted before the hold time", {{1300, WM_LBUTTONUP, kPress}}, 0, 1300, false},
        GestureCase{"lifted as its press came", {{1000, WM_LBUTTONUP, kPress}}, 0, 1000, false},
        GestureCase{"moved within five pixels",
                    {{1200, WM_MOUSEMOVE, Offset(5, -5)}, {2000, WM_LBUTTONUP, kPress}},
                    GN_CONTEXTMENU,
                    1500,
                    true},
        GestureCase{"moved six pixels",
                    {{1200, WM_MOUSEMOVE, Offset(6, 0)}, {2000, WM_LBUTTONUP, kPress}},
                    0,
                    1200,
                    true},
        GestureCase{"strayed and came back",
                    {{1100, WM_MOUSEMOVE, Offset(0, 10)},
                     {1200, WM_MOUSEMOVE, kPress},
                     {2000, WM_LBUTTONUP, kPress}},
                    0,
                    1100,
                    true},
        GestureCase{"a record one byte short",
                    {{2000, WM_LBUTTONUP, kPress}},
                    0,
                    kPressMs,
                    true,
                    [](SHRGINFO* info) { info->cbSize = sizeof(SHRGINFO) - 1; }},
        GestureCase{"a record of no size",
                    {{2000, WM_LBUTTONUP, kPress}},
                    0,
                    kPressMs,
                    true,
                    [](SHRGINFO* info) { info->cbSize = 0; }},
        GestureCase{"without SHRG_RETURNCMD",
                    {{2000, WM_LBUTTONUP, kPress}},
                    0,
                    kPressMs,
                    true,
                    [](SHRGINFO* info) { info->dwFlags = 0; }}),
    tests::RowName{});

class GestureRecord : public message_log::ScriptedBoot {};

// The scripted clock still reads 0 afterwards, so neither call waited for the hold time. A null
// record gets the same answer as a stylus that is up.
TEST_F(GestureRecord, WithTheStylusUpItIsATapAtOnce) {
  const HWND window = MakeWindow("idle", WS_POPUP | WS_VISIBLE, HWND{}, 0, kWindow);
  SHRGINFO info = Record(window, MAKELPARAM(10, 10));
  EXPECT_EQ(SHRecognizeGesture(&info), 0u);
  EXPECT_EQ(SHRecognizeGesture(nullptr), 0u);
  EXPECT_EQ(host::scripted::Now(), 0);
}

// Red pixels of the ring on the composed screen, and how far they reach.
struct RingOnScreen {
  int pixels = 0;
  int reach = 0;  // the largest distance along either axis from the press
};

// Scans the whole screen, so red left anywhere is counted. The reach is the larger of the two axis
// distances, not the straight line: a pixel at {72, 148} is 12 across and 2 down from the press,
// and gives 12.
RingOnScreen LookForTheRing() {
  const host::Surface screen = host::ComposeScreen();
  RingOnScreen ring;
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      if (screen.At(x, y) != kRingPixel) continue;
      ++ring.pixels;
      ring.reach = std::max({ring.reach, std::abs(x - static_cast<int>(kPress.x)),
                             std::abs(y - static_cast<int>(kPress.y))});
    }
  }
  return ring;
}

TEST_F(GestureRecord, WhileItWaitsTheRingGrowsAndTheMessagesGoOn) {
  std::vector<RingOnScreen> rings;
  const HWND clock = MakeWindow("clock");
  // The timer starts at 0, long before the press, so its ticks have to go on both in the outer
  // loop and inside SHRecognizeGesture.
  SetTimer(clock, 1, 100, nullptr);
  // The looks are queued in order of time, so rings[0] to rings[2] hold one, four and seven dots.
  // Each one runs while the gesture is still waiting, the last 1 ms before the decision.
  host::scripted::At(1070, [&] { rings.push_back(LookForTheRing()); });  // one dot
  host::scripted::At(1300, [&] { rings.push_back(LookForTheRing()); });  // four
  host::scripted::At(1499, [&] { rings.push_back(LookForTheRing()); });  // seven
  // Taken with the clock window made but before the pressed window exists. That window is
  // destroyed before the comparison at the end, so the two screens match only if the ring is gone
  // too.
  const host::Surface before = host::ComposeScreen();
  const Outcome outcome = RecognizeThePress({{2000, WM_LBUTTONUP, kPress}});

  EXPECT_EQ(outcome.answer, GN_CONTEXTMENU);
  ASSERT_EQ(rings.size(), 3u);
  EXPECT_GT(rings[0].pixels, 0);
  // Exact multiples of the first count hold only if the dots are of one size and do not overlap.
  EXPECT_EQ(rings[1].pixels, 4 * rings[0].pixels);
  EXPECT_EQ(rings[2].pixels, 7 * rings[0].pixels);
  EXPECT_GE(rings[2].reach, 12) << "the dots stand round the press";
  EXPECT_LE(rings[2].reach, 15);
  EXPECT_EQ(LookForTheRing().pixels, 0) << "the ring is taken down once it is decided";
  EXPECT_EQ(host::ComposeScreen().pixels, before.pixels);
  // The ticks fall at 100, 200 and so on to 1500, which makes 15; the last five come after the
  // press, while the gesture is being recognised.
  EXPECT_EQ(message_log::Recorded({WM_TIMER}).size(), 15u)
      << "a tick every 100 ms until the gesture was decided at 1500 ms";
}

}  // namespace
