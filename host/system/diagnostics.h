// What the host tells the user on standard error: one line, "wenlox: ",
// then what happened and why, with the path it concerns. The device itself
// shows none of this; a user of the host learns from it why files, the
// registry or the single-copy check do not work.
#pragma once

#include <string>

namespace host {

// Says "wenlox: <text>" and ends the line: every message of the host to
// its user goes through here or SayOnce.
void Say(const std::string& text);
// Says "wenlox: <text>" unless a line with the same key was said since boot,
// so that a failure that repeats at every write is said once.
void SayOnce(const std::string& key, const std::string& text);

// The errno of a path that names something other than a regular file (a
// FIFO, a device, a folder, or a link where none may be).
inline constexpr int kNotARegularFile = 4096;

// The system's words for an errno value ("Permission denied").
std::string ReasonOf(int error);

// Forgets what was said; PowerOff does this for the next boot.
void ForgetWhatWasSaid();

}  // namespace host
