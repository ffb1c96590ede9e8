// The questions that `wenlox --status` and `wenlox --screenshot` ask a
// running copy, and how a running copy answers them (the device's boot
// makes this its answer).
//
//   "session"           the watched connection (host/dialup/watched_link.h)
//   "screenshot PATH"   writes the composed screen as a PNG at PATH (the
//                       device's screen.png for an empty PATH) and answers
//                       "written PATH", or "failed PATH"
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "host/dialup/watched_link.h"
#include "platform/types.h"

namespace host::cli {

inline constexpr char kSessionQuestion[] = "session";
inline constexpr char kScreenshotQuestion[] = "screenshot ";
inline constexpr char kWrittenAnswer[] = "written ";
// A running copy answers at once unless its thread is held (the connection
// planner's establish can hold it for up to 30 seconds).
inline constexpr int kAnswerLimitMs = 3000;

std::string AnswerPeerQuestion(const std::string& question);

struct RunningCopy {
  pid_t process = 0;
  HWND window{};  // any of its windows, to ask through
};
// Another Wenlox process of this user with a window; none when none runs.
std::optional<RunningCopy> FindRunningCopy();

// What the running copy said of its session; `answered` false when it did
// not answer in time.
struct RunningReport {
  RunningCopy copy;
  bool answered = false;
  std::optional<dialup::WatchedLink> link;
};
// Asks the running copy for its session; none when no copy runs.
std::optional<RunningReport> AskRunningCopy();

}  // namespace host::cli
