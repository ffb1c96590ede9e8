/*
 * Holds both ends of the talk between copies: AnswerPeerQuestion replies, while AskRunningCopy
 * finds a window, sends the session question and decodes the reply. The form of that reply is the
 * watched link's Encode and Decode pair, which must stay in step.
 */
#include "host/cli/peer_questions.h"

#include "host/dialup/watched_link.h"
#include "host/drawing/screen.h"
#include "host/drawing/screenshot.h"
#include "host/peers/peer_windows.h"

namespace host::cli {

namespace {

std::string AnswerScreenshot(std::string path) {
  if (path.empty()) path = DefaultScreenshotPath();
  const bool written = WriteScreenshot(path);
  return (written ? kWrittenAnswer : "failed ") + path;
}

}  // namespace

std::string AnswerPeerQuestion(const std::string& question) {
  if (question == kSessionQuestion) return dialup::EncodeWatchedLink(dialup::CurrentWatchedLink());
  if (question.starts_with(kScreenshotQuestion)) {
    // sizeof counts the literal's end byte too, hence the - 1; an empty rest means the default
    // path.
    return AnswerScreenshot(question.substr(sizeof kScreenshotQuestion - 1));
  }
  return "unknown question";
}

std::optional<RunningCopy> FindRunningCopy() {
  const HWND window = FindPeerWindow(nullptr, nullptr);
  if (window == HWND{}) return std::nullopt;
  return RunningCopy{PeerProcessOf(window), window};
}

std::optional<RunningReport> AskRunningCopy() {
  const std::optional<RunningCopy> copy = FindRunningCopy();
  if (!copy) return std::nullopt;
  // A copy that does not answer still gives a report, with `answered` false; none means that no
  // copy was found.
  RunningReport report{*copy, false, std::nullopt};
  const std::optional<std::string> answer = AskPeer(copy->window, kSessionQuestion, kAnswerLimitMs);
  report.answered = answer && dialup::DecodeWatchedLink(*answer, &report.link);
  return report;
}

}  // namespace host::cli
