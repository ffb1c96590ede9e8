// The top-level windows of other Wenlox processes of the same user, so that
// FindWindowW sees a running copy's window and SetForegroundWindow can bring
// it forward.
//
// Each process publishes its windows as small files in the user's runtime
// directory ($XDG_RUNTIME_DIR/wenlox, or /tmp/wenlox-<uid> without it; made
// with mode 0700) and listens there on a datagram socket for requests to
// raise them and for questions (wenlox --status asks for the session).
// Nothing in that directory is believed unless it belongs to
// this user and is writable by nobody else; requests carry the sender's
// credentials and are ignored when they come from another user; the entry
// and the request socket of a process that has ended are removed when the
// entries are next read. The window system publishes every top-level window
// of the program and raises what a request names; the channel itself knows
// no window but by its handle.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/system/event_source.h"
#include "platform/types.h"

namespace host {

// Publishes (or, called again, updates) a window of this process.
void PublishWindow(HWND window, const std::u16string& className, const std::u16string& title);
void WithdrawWindow(HWND window);

// A handle that stands for a matching window of another process (null
// className or title: any); none when there is no such window. The handles
// lie from 0x7E000000 on, with the two lowest bits clear, a range that no
// window of this process uses. Class and title are compared exactly.
HWND FindPeerWindow(LPCWSTR className, LPCWSTR title);
// True for a handle that FindPeerWindow answered (the lowest bit may be set).
bool IsPeerWindow(HWND window);
// The process that owns such a window; 0 for any other handle.
pid_t PeerProcessOf(HWND window);
// Asks the owning process to call SetForegroundWindow on its window, with the
// lowest bit of `window` passed on, and to bring it forward on the desktop
// with this start's `activation`; false when it cannot be asked.
bool RaisePeerWindow(HWND window, const Activation& activation);

// Readable when another process has asked to raise a window of this one;
// -1 until this process publishes a window. The event source waits on it.
int PeerRequestDescriptor();
// What this process does with a window of its own that another copy asked
// it to raise, with the asker's activation; boot makes it SetForegroundWindow
// and brings the device forward on the desktop. It runs on the thread that
// takes the requests.
using RaiseRequested = std::function<void(HWND window, const Activation& activation)>;
void RaiseRequestedWindowsWith(RaiseRequested raise);
// Takes every waiting request, hands each named window to the raise (with
// the lowest bit as the asker gave it, and its activation) and answers each
// question; answers the windows so raised, as they were asked for.
std::vector<HWND> TakePeerRequests();

// What this process answers to a question of another copy; without it, a
// question goes unanswered. The answer runs on the thread that takes the
// requests.
using PeerAnswer = std::function<std::string(const std::string& question)>;
void AnswerPeerQuestionsWith(PeerAnswer answer);
// Asks the process that owns `window` (a handle of FindPeerWindow) a
// question and waits up to `limitMs` for the answer, which must come from
// that process; none when it cannot be asked or does not answer in time.
// Questions and answers are at most kLargestPeerMessage bytes.
inline constexpr std::size_t kLargestPeerMessage = 8192;
std::optional<std::string> AskPeer(HWND window, const std::string& question, int limitMs);

// Withdraws this process's windows, stops listening, forgets every handle,
// the answer and the raise.
void ResetPeerWindows();

}  // namespace host
