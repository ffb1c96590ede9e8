// The watched connection and its text form: one "key value" line each,
//   entry <UTF-16 units in hex>
//   connected 0|1
//   online 0|1
//   sent <bytes>
//   received <bytes>
// or the single line "none".
#include "host/dialup/watched_link.h"

#include <algorithm>
#include <map>

#include "host/system/text_fields.h"
#include "host/system/utf8.h"

namespace host::dialup {

namespace {

// Keeps one record for the whole process of a connection, and turns such a record into text and
// back. A state report for a listed handle starts the record, count reports for the same handle
// fill it in, and a list without that handle clears it. Counts for another handle are dropped, so
// the state report has to come first. The text functions work only on what they are given.
struct Watched {
  DWORD handle = 0;  // 0: none
  WatchedLink link;
};

Watched watched;

bool ReadFlag(const std::string& text, bool* flag) {
  if (text != "0" && text != "1") return false;
  *flag = text == "1";
  return true;
}

bool ReadCount(const std::string& text, DWORD* count) {
  const std::optional<DWORD> value = ParseDecimal<DWORD>(text);
  if (value) *count = *value;
  return value.has_value();
}

}  // namespace

std::optional<WatchedLink> CurrentWatchedLink() {
  if (watched.handle == 0) return std::nullopt;
  return watched.link;
}

void NoteActiveLinks(const std::vector<ActiveLink>& links) {
  const bool listed = std::any_of(links.begin(), links.end(), [](const ActiveLink& link) {
    return link.handle == watched.handle;
  });
  if (!listed) ForgetWatchedLink();
}

void NoteLinkState(DWORD handle, const std::vector<ActiveLink>& links, bool connected) {
  // A different handle starts from a fresh record, so the counts and online of the previous
  // connection do not carry over. If the list lacks it, the old record stays.
  if (handle != watched.handle) {
    const auto found = std::find_if(links.begin(), links.end(), [handle](const ActiveLink& link) {
      return link.handle == handle;
    });
    if (found == links.end()) return;
    watched = Watched{handle, WatchedLink{}};
    watched.link.entry = found->entry.units;
  }
  watched.link.connected = connected;
}

void NoteLinkCounts(DWORD handle, DWORD sent, DWORD received) {
  if (handle != watched.handle) return;
  watched.link.sent = sent;
  watched.link.received = received;
  // A later report of a lost connection clears connected but leaves online set until the record is
  // replaced or forgotten.
  if (watched.link.connected) watched.link.online = true;
}

void ForgetWatchedLink() { watched = Watched{}; }

std::string EncodeWatchedLink(const std::optional<WatchedLink>& link) {
  if (!link) return "none\n";
  return "entry " + HexOfUnits(link->entry) + "\nconnected " + (link->connected ? "1" : "0") +
         "\nonline " + (link->online ? "1" : "0") + "\nsent " + std::to_string(link->sent) +
         "\nreceived " + std::to_string(link->received) + "\n";
}

bool DecodeWatchedLink(const std::string& text, std::optional<WatchedLink>* link) {
  if (text == "none\n") {
    link->reset();
    return true;
  }
  std::map<std::string, std::string> values;
  for (const std::string_view line : TextLines(text)) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    // Lines may come in any order, and a repeated key keeps its last value.
    values[std::string(line.substr(0, space))] = line.substr(space + 1);
  }
  WatchedLink decoded;
  // The size is tested first because each lookup of a missing key would add an empty value.
  const bool complete = values.size() == 5 && UnitsOfHex(values["entry"], &decoded.entry) &&
                        ReadFlag(values["connected"], &decoded.connected) &&
                        ReadFlag(values["online"], &decoded.online) &&
                        ReadCount(values["sent"], &decoded.sent) &&
                        ReadCount(values["received"], &decoded.received);
  // A text that fails leaves the caller's link untouched.
  if (complete) *link = decoded;
  return complete;
}

}  // namespace host::dialup
