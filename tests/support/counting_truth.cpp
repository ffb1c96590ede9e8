#include "tests/support/counting_truth.h"

#include <algorithm>
#include <sstream>

namespace harness {

namespace {

constexpr int kKilobyteShift = 10;
constexpr std::uint64_t kKilobyte = 1024;

// The kilobytes of `held` bytes, of which sessions may have cut off the
// odd frames' `odd` bytes, or 1023 bytes for each of `lives`, whichever is
// less. (Any byte of the link that was not the test's counts among the odd
// ones: the first bound is rounded down.)
std::uint64_t LeastKilobytes(std::uint64_t held, std::uint64_t odd, int lives) {
  const std::uint64_t wholeFrames = held < odd ? 0 : (held - odd) / kKilobyte;
  const std::uint64_t perLife = (kKilobyte - 1) * static_cast<std::uint64_t>(lives);
  const std::uint64_t lifeParts = held < perLife ? 0 : (held - perLife + kKilobyte - 1) / kKilobyte;
  return std::max(wholeFrames, lifeParts);
}

ByteCounts operator-(ByteCounts left, ByteCounts right) {
  return ByteCounts{left.sent - right.sent, left.received - right.received};
}

ByteCounts& operator+=(ByteCounts& left, ByteCounts right) {
  left.sent += right.sent;
  left.received += right.received;
  return left;
}

// What `counts` lie beyond `mark`, in each direction.
ByteCounts Beyond(ByteCounts counts, ByteCounts mark) {
  return ByteCounts{counts.sent > mark.sent ? counts.sent - mark.sent : 0,
                    counts.received > mark.received ? counts.received - mark.received : 0};
}

std::string Text(ByteCounts counts) {
  return std::to_string(counts.received) + " in, " + std::to_string(counts.sent) + " out";
}

}  // namespace

CountingTruth::Interface* CountingTruth::Alive(const std::string& name) {
  for (Interface& interface : interfaces_) {
    if (interface.alive && interface.name == name) return &interface;
  }
  return nullptr;
}

// From its making, every odd frame that it carried counts; from a coming
// up, only those after it.
void CountingTruth::FixOrigin(Interface& interface, std::optional<ByteCounts> cameUp) {
  if (interface.origin) return;
  interface.origin = cameUp.value_or(ByteCounts{});
  interface.held = *interface.origin;
  interface.carriedAtSettling = interface.held;
  interface.lives = 1;
  if (cameUp) interface.oddSinceOrigin = {};
}

// A copy that runs sees the interface made, down, and then come up before
// anything passed: its origin is its making.
void CountingTruth::Made(const std::string& name) {
  Interface made;
  made.name = name;
  if (copyTarget_) {
    FixOrigin(made, std::nullopt);
    made.allowed = *copyTarget_ == name;
  }
  interfaces_.push_back(made);
}

void CountingTruth::Deleted(const std::string& name, ByteCounts last) {
  Interface* interface = Alive(name);
  if (interface == nullptr) return;
  interface->alive = false;
  interface->last = last;
}

void CountingTruth::CameUp(const std::string& name, ByteCounts now) {
  Interface* interface = Alive(name);
  if (interface == nullptr) return;
  if (interface->origin) {
    ++interface->lives;
  } else if (copyTarget_) {
    FixOrigin(*interface, now);
  }
}

void CountingTruth::CopyStarted(const std::string& target, const InterfacesNow& interfaces) {
  copyTarget_ = target;
  for (Interface& interface : interfaces_) {
    if (!interface.alive) continue;
    const auto now = interfaces.find(interface.name);
    if (now != interfaces.end() && now->second.up) FixOrigin(interface, std::nullopt);
    if (interface.name == target) interface.allowed = true;
  }
}

void CountingTruth::CopyStopped() { copyTarget_.reset(); }

void CountingTruth::SentOddFrames(const std::string& name, ByteCounts frames) {
  Interface* interface = Alive(name);
  if (interface != nullptr) interface->oddSinceOrigin += frames;
}

void CountingTruth::MustHold(const std::string& name, ByteCounts now) {
  Interface* interface = Alive(name);
  if (interface == nullptr || !interface->origin) return;
  interface->held = now;
  interface->oddHeld = interface->oddSinceOrigin;
}

ByteCounts CountingTruth::Latest(const Interface& interface,
                                 const InterfacesNow& interfaces) const {
  if (!interface.alive) return interface.last;
  const auto now = interfaces.find(interface.name);
  return now == interfaces.end() ? interface.held : now->second.counts;
}

void CountingTruth::Settled(std::uint64_t inKilobytes, std::uint64_t outKilobytes,
                            const InterfacesNow& interfaces) {
  settledKilobytes_ = ByteCounts{outKilobytes, inKilobytes};
  for (Interface& interface : interfaces_) {
    interface.carriedAtSettling = Latest(interface, interfaces);
    interface.oddAtSettling = interface.oddSinceOrigin;
    interface.livesAtSettling = interface.lives;
  }
}

// Only what an interface carried after the last settling cannot be in the
// figures of then. A link that carried bytes since may have had its part
// of a kilobyte cut off since, once for the life it was in and once for
// each that began after.
ExpectedTotals CountingTruth::Expected(const InterfacesNow& interfaces) const {
  ByteCounts held, odd, all, heldSince, oddSince;
  int lives = 0, livesSince = 0;
  for (const Interface& interface : interfaces_) {
    if (!interface.allowed || !interface.origin) continue;
    held += interface.held - *interface.origin;
    odd += interface.oddHeld;
    all += Latest(interface, interfaces) - *interface.origin;
    lives += interface.lives;
    heldSince += Beyond(interface.held, interface.carriedAtSettling);
    oddSince += Beyond(interface.oddHeld, interface.oddAtSettling);
    livesSince += interface.lives - interface.livesAtSettling + 1;
  }
  const auto least = [&](std::uint64_t ByteCounts::*direction) {
    return std::max(LeastKilobytes(held.*direction, odd.*direction, lives),
                    settledKilobytes_.*direction +
                        LeastKilobytes(heldSince.*direction, oddSince.*direction, livesSince));
  };
  return ExpectedTotals{
      {least(&ByteCounts::received), all.received >> kKilobyteShift},
      {least(&ByteCounts::sent), all.sent >> kKilobyteShift},
  };
}

std::string CountingTruth::Described(const InterfacesNow& interfaces) const {
  std::ostringstream text;
  for (const Interface& interface : interfaces_) {
    text << "  " << interface.name << (interface.alive ? "" : " (deleted)");
    if (!interface.origin) {
      text << ": no origin, not counted\n";
      continue;
    }
    text << (interface.allowed ? "" : " (never the target)") << ": from " << Text(*interface.origin)
         << ", held to " << Text(interface.held) << " (odd frames " << Text(interface.oddHeld)
         << "), now " << Text(Latest(interface, interfaces)) << ", " << interface.lives
         << (interface.lives == 1 ? " life\n" : " lives\n");
  }
  return text.str();
}

}  // namespace harness
