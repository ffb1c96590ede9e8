// --screenshot [FILE]: the running copy writes the picture, since only it
// has the screen; a relative FILE is taken from where wenlox was started.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/cli/commands.h"
#include "host/cli/peer_questions.h"
#include "host/peers/peer_windows.h"
#include "host/system/diagnostics.h"

namespace host::cli {

namespace {

// The running copy may have another working directory, so a relative name is completed before it
// is sent. An empty one stays empty, which leaves the place to that copy.
std::string Absolute(const std::string& file) {
  if (file.empty() || file[0] == '/') return file;
  // With a null buffer and size 0, glibc allocates the result, which is why it is freed below.
  char* directory = getcwd(nullptr, 0);
  if (directory == nullptr) return file;
  std::string path = std::string(directory) + "/" + file;
  std::free(directory);
  return path;
}

}  // namespace

int TakeScreenshot(const std::string& file) {
  const std::optional<RunningCopy> copy = FindRunningCopy();
  if (!copy) {
    Say("no copy of Wenlox runs, so there is no screen to take");
    return kExitFailure;
  }
  const std::optional<std::string> answer =
      AskPeer(copy->window, kScreenshotQuestion + Absolute(file), kAnswerLimitMs);
  if (!answer) {
    Say("the running copy (process " + std::to_string(copy->process) + ") did not answer");
    return kExitFailure;
  }
  if (!answer->starts_with(kWrittenAnswer)) {
    Say("the running copy could not write " + answer->substr(answer->find(' ') + 1));
    return kExitFailure;
  }
  std::printf("%s\n", answer->substr(sizeof kWrittenAnswer - 1).c_str());
  return kExitSuccess;
}

}  // namespace host::cli
