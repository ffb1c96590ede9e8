// The connection that the program watches, as the dial-up calls saw it: the
// active connection whose state it last asked for (its poll asks for the
// target's state alone), whether that was connected, and the counts it last
// read of it. Another copy of Wenlox asks the running one for this to tell
// the user of its session.
//
// It follows the program's session: it begins with the first state query of
// a connection, is online once counts were read while connected, and ends
// with the first enumeration that no longer lists the connection.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/dialup/provider.h"
#include "platform/ras.h"

namespace host::dialup {

struct WatchedLink {
  std::u16string entry;
  bool connected = false;  // the last state asked for was RASCS_Connected
  bool online = false;     // counts were read while it was connected
  DWORD sent = 0;          // bytes, as last read
  DWORD received = 0;
};

// None while no active connection is watched.
std::optional<WatchedLink> CurrentWatchedLink();

// The dial-up calls report what they answered.
// The dial-up calls report what they answered: the active connections
// listed, a connection's state (`links` being the last list), its counts.
void NoteActiveLinks(const std::vector<ActiveLink>& links);
void NoteLinkState(DWORD handle, const std::vector<ActiveLink>& links, bool connected);
void NoteLinkCounts(DWORD handle, DWORD sent, DWORD received);
void ForgetWatchedLink();

// The link as a few lines of text, and back; Decode answers false for a
// text that is not such lines.
std::string EncodeWatchedLink(const std::optional<WatchedLink>& link);
bool DecodeWatchedLink(const std::string& text, std::optional<WatchedLink>* link);

}  // namespace host::dialup
