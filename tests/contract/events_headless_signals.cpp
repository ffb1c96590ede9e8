// The headless device: signals end the program in whatever state it is (its
// modal loops as their cancel, its windows closed, and destroyed when they
// do not close), a screenshot on request, and timers wake the thread on the
// real clock.
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "host/dialup/script.h"
#include "host/drawing/screenshot.h"
#include "host/events/termination.h"
#include "platform/planner.h"
#include "platform/windows.h"
#include "tests/support/case_names.h"
#include "tests/support/message_log.h"
#include "tests/support/planner_setting.h"
#include "tests/support/wenlox_process.h"

namespace {

using message_log::MakeWindow;
using message_log::Recorded;
using message_log::SequenceIs;

// Only the kind of event source differs from ScriptedBoot: the signals here have to be noticed by
// the headless source, with nothing scripted to feed the queue.
class HeadlessSignals : public message_log::ScriptedBoot {
 protected:
  host::EventSourceKind Source() const override { return host::EventSourceKind::Headless; }
};

// Returns only when GetMessageW answers zero, that is on WM_QUIT, so each test has to arrange a
// PostQuitMessage before it calls this.
void RunUntilQuit() {
  MSG message;
  while (GetMessageW(&message, HWND{}, 0, 0)) DispatchMessageW(&message);
}

TEST_F(HeadlessSignals, TerminationInterruptAndHangUpCloseTheProgramsWindows) {
  // All windows of a pass are gone at its end, so each signal starts with new ones.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    HWND first = MakeWindow("first", WS_POPUP | WS_VISIBLE);
    HWND second = MakeWindow("second");
    ASSERT_NE(second, HWND{});
    // A child is not asked to close on its own: it gets no WM_CLOSE and goes down with its parent.
    MakeWindow("child", WS_CHILD, first);
    HWND taskbar = FindWindowW(u"HHTaskBar", nullptr);
    // The quit hangs on the second window because it is the last to go. Posted from the first one,
    // it could end the loop before the second had been closed.
    message_log::React(
        [second](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
          if (window == second && message == WM_DESTROY) PostQuitMessage(0);
          return std::nullopt;
        });
    // Messages from creating the windows, and those of the previous signal, must not count in the
    // sequence below.
    message_log::ClearLog();

    // raise returns after the handler has run, so the request is made before the loop starts and
    // has to be kept until the thread next asks for a message.
    raise(signal);
    RunUntilQuit();

    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(second));
    EXPECT_TRUE(IsWindow(taskbar));  // the device's own windows stay
    // One window is finished before the next is asked, and a parent hears WM_DESTROY before its
    // child does.
    EXPECT_TRUE(SequenceIs(Recorded({WM_CLOSE, WM_DESTROY}), {{"first", WM_CLOSE},
                                                              {"first", WM_DESTROY},
                                                              {"child", WM_DESTROY},
                                                              {"second", WM_CLOSE},
                                                              {"second", WM_DESTROY}}));
  }
}

// A timer of the window raises the signal once the box is open.
void RaiseFromTimer(HWND, UINT, UINT, DWORD) { raise(SIGTERM); }

// The answer is the button a cancelled box reports: IDNO where there is a No, and IDOK where OK is
// the sole button.
struct BoxCase {
  const char* name;
  UINT type;
  int answer;

  friend void PrintTo(const BoxCase& row, std::ostream* out) { *out << row.name; }
};

class SignalledBox : public HeadlessSignals, public testing::WithParamInterface<BoxCase> {};

TEST_P(SignalledBox, EndsAsItsNoAndThenTheWindowsClose) {
  const BoxCase& box = GetParam();
  HWND window = MakeWindow("window", WS_POPUP | WS_VISIBLE);
  message_log::React([window](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (target == window && message == WM_DESTROY) PostQuitMessage(0);
    return std::nullopt;
  });
  // Set before the box opens, because MessageBoxW holds this thread. The box's own modal loop then
  // dispatches the timer, which raises the signal 10 ms in.
  ASSERT_NE(SetTimer(window, 1, 10, RaiseFromTimer), 0u);
  EXPECT_EQ(MessageBoxW(window, u"Go on?", u"Wenlox", box.type), box.answer);
  // The timer repeats, so it would raise SIGTERM again on later ticks while the loop below runs.
  KillTimer(window, 1);
  RunUntilQuit();
  EXPECT_FALSE(IsWindow(window));
  // Once the program is being ended, a box that opens is answered at once.
  EXPECT_EQ(MessageBoxW(HWND{}, u"And now?", u"Wenlox", box.type), box.answer);
}

INSTANTIATE_TEST_SUITE_P(Rows, SignalledBox,
                         testing::Values(BoxCase{"Yes and No", MB_YESNO | MB_ICONWARNING, IDNO},
                                         BoxCase{"OK alone", MB_OK, IDOK}),
                         tests::RowName{});

TEST_F(HeadlessSignals, AProgramThatDoesNotCloseHasItsWindowsDestroyed) {
  HWND stubborn = MakeWindow("stubborn", WS_POPUP | WS_VISIBLE);
  message_log::React(
      [stubborn](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (window != stubborn) return std::nullopt;
        // A zero answer counts as handled, so the default handling of WM_CLOSE, which destroys the
        // window, is not reached.
        if (message == WM_CLOSE) return 0;  // it will not close
        if (message == WM_DESTROY) PostQuitMessage(0);
        return std::nullopt;
      });
  // Taken before the signal so that the whole wait is measured, on a clock that changes of the
  // wall time do not move.
  const auto started = std::chrono::steady_clock::now();
  raise(SIGTERM);
  RunUntilQuit();
  EXPECT_FALSE(IsWindow(stubborn));
  // Just a lower bound: the window must be given its full time to close before it is destroyed.
  EXPECT_GE(std::chrono::steady_clock::now() - started,
            std::chrono::seconds(host::kDestroyAfterSeconds));
  // A single WM_CLOSE is expected, so the request is not repeated during the wait.
  EXPECT_TRUE(SequenceIs(Recorded({WM_CLOSE, WM_DESTROY}),
                         {{"stubborn", WM_CLOSE}, {"stubborn", WM_DESTROY}}));
}

// A program stuck where nothing can reach it: the process ends all the
// same, with code 1, and says so.
TEST_F(HeadlessSignals, AStuckProcessEndsAllTheSame) {
  int errors[2];
  ASSERT_EQ(pipe(errors), 0);
  // After fork only the calling thread runs in the child, so its end cannot depend on another
  // thread of the parent.
  const pid_t child = fork();
  if (child == 0) {
    dup2(errors[1], STDERR_FILENO);
    raise(SIGTERM);
    // pause returns after a handled signal, hence the loop. No message is ever fetched here, so an
    // orderly close has no chance.
    for (;;) pause();
  }
  // With this copy of the write end closed, the read below meets the end of the pipe if the child
  // said nothing, and does not block.
  close(errors[1]);
  int status = 0;
  // WNOHANG turns the wait into polling, so a child that never ends fails the test after 15
  // seconds and does not hang it.
  ASSERT_TRUE(harness::WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; },
                                 std::chrono::seconds(15)))
      << "the stuck process did not end";
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The read leaves the last byte alone, so the text stays terminated by zero.
  char said[256] = {};
  EXPECT_GT(read(errors[0], said, sizeof said - 1), 0);
  close(errors[0]);
  EXPECT_NE(std::string(said).find("wenlox: the program did not end"), std::string::npos) << said;
}

// The planner's establish holds the thread for up to 30 seconds; asked to
// end meanwhile, it gives up at once so that the program can close.
TEST_F(HeadlessSignals, AnEstablishThatHoldsTheThreadGivesUpWhenAskedToEnd) {
  host::dialup_script::UseScriptedDialup();
  harness::SetPlannerInternetEntry(u"GPRS");
  host::dialup_script::AddEntry(u"GPRS");
  host::dialup_script::ScriptEstablish({.delayMs = 0, .comesUp = false});
  PLANNER_CONNECTION_INFO request{};
  request.size = sizeof(request);
  request.parameterMask = PLANNER_PARAM_DESTINATION_NETWORK;
  request.priority = PLANNER_PRIORITY_USER_INTERACTIVE;
  request.destinationNetwork = PLANNER_NETWORK_INTERNET;
  // Asked once the thread sleeps in the establish's wait.
  const pthread_t thread = pthread_self();
  const pid_t threadId = gettid();
  std::thread asker([thread, threadId] {
    harness::WaitUntil([threadId] { return harness::Sleeps(threadId); }, std::chrono::seconds(10));
    // The headless source takes SIGTERM for a request to end; no thread ends on it.
    pthread_kill(thread, SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  });
  constexpr DWORD kTimeoutMs = 30000;
  const auto started = std::chrono::steady_clock::now();
  HANDLE connection{};
  DWORD status = 0;
  EXPECT_NE(PlannerEstablishSync(&request, &connection, kTimeoutMs, &status), S_OK);
  const auto took = std::chrono::steady_clock::now() - started;
  asker.join();
  EXPECT_LT(took, std::chrono::milliseconds(kTimeoutMs)) << "it held the thread to the end";
}

TEST_F(HeadlessSignals, UserSignalOneWritesAScreenshot) {
  std::string screenshot = std::string(std::getenv("XDG_DATA_HOME")) + "/wenlox/device/screen.png";
  HWND window = MakeWindow("window");
  // SIGUSR1 does not end the program, so this timer is what brings the loop to its end.
  ASSERT_NE(SetTimer(window, 1, 20, nullptr), 0u);
  message_log::React([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_TIMER) PostQuitMessage(0);
    return std::nullopt;
  });

  raise(SIGUSR1);
  RunUntilQuit();

  EXPECT_TRUE(std::filesystem::exists(screenshot));
}

TEST_F(HeadlessSignals, ATimerWakesTheSleepingThread) {
  HWND window = MakeWindow("window");
  // With no signal raised and no input scripted, the loop can end only through this timer.
  ASSERT_NE(SetTimer(window, 1, 30, nullptr), 0u);
  message_log::React([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_TIMER) PostQuitMessage(0);
    return std::nullopt;
  });

  RunUntilQuit();
  EXPECT_TRUE(SequenceIs(Recorded({WM_TIMER}), {{"window", WM_TIMER}}));
}

}  // namespace
