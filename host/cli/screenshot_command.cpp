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

namespace host::cli {

namespace {

std::string Absolute(const std::string& file) {
  if (file.empty() || file[0] == '/') return file;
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
    std::fprintf(stderr, "wenlox: no copy of Wenlox runs, so there is no screen to take\n");
    return kExitFailure;
  }
  const std::optional<std::string> answer =
      AskPeer(copy->window, kScreenshotQuestion + Absolute(file), kAnswerLimitMs);
  if (!answer) {
    std::fprintf(stderr, "wenlox: the running copy (process %d) did not answer\n",
                 static_cast<int>(copy->process));
    return kExitFailure;
  }
  if (!answer->starts_with(kWrittenAnswer)) {
    std::fprintf(stderr, "wenlox: the running copy could not write %s\n",
                 answer->substr(answer->find(' ') + 1).c_str());
    return kExitFailure;
  }
  std::printf("%s\n", answer->substr(sizeof kWrittenAnswer - 1).c_str());
  return kExitSuccess;
}

}  // namespace host::cli
