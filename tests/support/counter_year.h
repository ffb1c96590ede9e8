// A year of the target link's traffic for the oracle test of the counter
// file: a seeded generator of what happens between two polls (sessions,
// bursts, one-direction wraps, links that come up anew, midnights, restarts
// and kills of the program, failing writes), and a model of what the counter
// file must hold, worked out from the bytes that really passed.
//
// The model knows nothing of the program's code. It keeps the link's counts
// whole (64 bits), and applies the rules of the counters to them: kilobytes
// are bytes shifted right by 10, taken once per fold; a session counts what
// its link carried since it came up, less what the counters held of it
// already (a direction whose 32-bit total is below that counts from its
// first reading on); the first reading of a link counts at the next poll,
// the session's end, a new link or a snapshot, whichever comes first; the
// calendar rolls before anything is added; the file names the session's
// link and the links that sessions followed before, with the link's totals
// that its figures include. Falls of a link's total between two polls are
// all wraps: the year runs at a `maxrate` that makes every wrap plausible.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace year {

// Local time, counted as if it were UTC.
using LocalTime = std::chrono::sys_seconds;

// The target's connection as the test has set it up.
struct Link {
  std::uint32_t handle = 0;  // 0: the target has no active connection
  bool connected = false;    // up and running, not being set up
  std::uint64_t sent = 0;    // everything it carried, never cut to 32 bits
  std::uint64_t received = 0;
};

// What one poll meets.
struct PollFacts {
  Link link;
  bool enumerationFails = false;
  bool statisticsFail = false;
};

class CounterFileModel {
 public:
  // The program starts: it loads the file, rolls the calendar and polls.
  void Start(LocalTime now, const PollFacts& facts);
  // Tick `tick` (1, 2, ...) of the run: every fifth checks the calendar
  // first, then every tick polls.
  void Tick(int tick, LocalTime now, const PollFacts& facts);
  // The program exits: it rolls the calendar and writes while a session runs
  // or the file is behind. A killed program writes nothing: no call.
  void Exit(LocalTime now);
  void WritesFail(bool fail) { writesFail_ = fail; }

  // What the counter file must hold; empty while there is none.
  const std::string& File() const { return file_; }

 private:
  // One direction of the running session's share of its link.
  struct Share {
    std::uint64_t base = 0;      // the link's bytes that this share does not count
    std::uint64_t counted = 0;   // bytes counted from the base up to the last reading
    std::uint64_t wraps = 0;     // how often 2^32 of them went to the counters already
    std::uint32_t reading = 0;   // the link's total as the program last knew it, 32 bits
    std::uint32_t Rest() const;  // counted bytes not yet in the counters
  };
  struct Direction {
    std::int64_t day = 0, month = 0, total = 0;  // KB
    Share share;
  };

  // A link whose bytes the counters hold up to these 32-bit totals; `ofThisRun`
  // when this run of the program followed it (it knows its entry then: the
  // target's, for every link of the year).
  struct HeldLink {
    std::uint32_t handle;
    std::uint32_t received;
    std::uint32_t sent;
    bool ofThisRun = false;
  };

  void Poll(LocalTime now, const PollFacts& facts);
  void Follow(const Link& link);
  void TakeFirstReading();
  void Read(Direction& direction, std::uint64_t linkBytes, LocalTime now);
  void Fold(LocalTime now);
  HeldLink FollowedLinkAsWritten() const;
  // Puts the link first: in its own place, else in that of the oldest
  // link not active (every link but `active`), else of the oldest.
  void Hold(const HeldLink& held, std::uint32_t active);
  void AddToCounters(LocalTime now, std::int64_t receivedKb, std::int64_t sentKb);
  void Roll(LocalTime now);
  void Write();
  std::string Content() const;

  Direction received_, sent_;
  int stamp_ = 0;
  bool online_ = false;
  std::uint32_t link_ = 0;
  bool behind_ = false;
  bool writesFail_ = false;
  // The followed link's first reading, not counted yet, and the totals the
  // counters held of it when it was followed.
  bool firstPending_ = false;
  std::uint64_t firstReceived_ = 0, firstSent_ = 0;
  HeldLink heldOfFollowed_{};
  std::vector<HeldLink> heldLinks_;  // the most recent first, at most 8
  std::string file_;
  std::string written_;  // what this run of the program last wrote
};

// What the test does between two polls, in this order.
struct Step {
  std::optional<LocalTime> setClock;     // the device's clock is set (forward)
  bool dropLink = false;                 // the target's connection goes away
  bool newLink = false;                  // a new connection of the target comes up
  std::uint64_t sent = 0, received = 0;  // what the link carries
  bool connecting = false;               // at the next poll the link is being set up, not connected
  bool failStatistics = false, failEnumeration = false;  // at the next poll only
  std::optional<bool> writesFail;  // from now on the counter file can (not) be written
  enum class End { None, Exit, Kill, Year } end = End::None;
  std::string Describe() const;
};

// The year from `first` to `last` (days, inclusive), step by step.
class YearGenerator {
 public:
  YearGenerator(unsigned seed, std::chrono::sys_days first, std::chrono::sys_days last);
  // The next step at local time `now`, the link up or not.
  Step Next(LocalTime now, bool linkUp);

 private:
  enum class Kind { ClockTo, ClockForward, Gap, Session };
  struct Segment {
    Kind kind;
    int steps;                // Gap and Session
    std::chrono::seconds at;  // ClockTo: time of the day; ClockForward: how far
  };
  void PlanDay();
  Step SessionStep(bool linkUp);
  Step WritesAndEnds(double endChance);
  bool Chance(double probability);
  std::uint64_t Bytes(std::uint64_t most);

  std::mt19937_64 random_;
  std::chrono::sys_days day_;
  std::chrono::sys_days last_;
  std::vector<Segment> agenda_;
  std::size_t next_ = 0;
  int stepInSegment_ = 0;
  int failingSteps_ = 0;
};

}  // namespace year
