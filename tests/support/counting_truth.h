// What the counter file's all-time figures may hold, by the kernel's own
// byte counts of the interfaces that a test makes, takes down and up,
// deletes, and names as the target of the copies it starts and stops.
//
// The truth, for each interface (one veth pair from its making to its
// deletion; one made again is another, its counts from 0):
// - Its bytes count from its origin: its making, when the first copy that
//   sees it up finds it up (the kernel's counts since then are all it
//   carried), or its coming up, when that copy sees it come up (what it
//   carried before, while no copy looked, is lost: no copy saw it).
// - From the origin on, every byte it carries counts, once: across downs
//   and ups seen by a copy or not, while no copy runs, and while another
//   interface is the target (its link goes on, and a copy that follows it
//   again counts what it carried beyond what the counters hold of it).
//   The test takes down, brings up and deletes only the target of the
//   moment, so no copy with another target sees one of its lives end.
// - None of its bytes may be in the figures before a copy with it as the
//   target has run; all of them must be once such a copy has followed it,
//   up, to a snapshot (MustHold). What it carried after that and before its
//   deletion may be lost: no poll may have read it.
// Each direction's figure lies between the kilobytes of the bytes that
// must be held, less what sessions may cut off, and the kilobytes of all
// the bytes that may be held; never above. Nor does it grow by less than
// the kilobytes of what the interfaces carried and must be held since the
// last time that it held all it must, less what sessions may cut off of
// those. A session keeps its part of a
// kilobyte for a later session of its link, and loses it when no later
// session follows that link: at most 1023 bytes for each life of a link,
// and, since the test's other frames are of 1024 bytes each, no more than
// the frames of odd sizes that the test sent among those bytes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace harness {

struct ByteCounts {
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
};

struct KilobyteRange {
  std::uint64_t least = 0;
  std::uint64_t most = 0;
  bool Holds(std::uint64_t kilobytes) const { return least <= kilobytes && kilobytes <= most; }
};

// The all-time figures: received is "in", sent is "out".
struct ExpectedTotals {
  KilobyteRange in;
  KilobyteRange out;
};

// The interfaces that exist now, each with its counts and whether it is up.
struct InterfaceNow {
  ByteCounts counts;
  bool up = false;
};
using InterfacesNow = std::map<std::string, InterfaceNow>;

class CountingTruth {
 public:
  // An interface made and brought up, its counts 0.
  void Made(const std::string& name);
  // Its counts just before it was deleted.
  void Deleted(const std::string& name, ByteCounts last);
  // It came up with these counts.
  void CameUp(const std::string& name, ByteCounts now);
  // A copy with this target has made its first poll of these interfaces.
  void CopyStarted(const std::string& target, const InterfacesNow& interfaces);
  void CopyStopped();
  // Frames of odd sizes that the test sent over it, in bytes on the wire.
  void SentOddFrames(const std::string& name, ByteCounts frames);
  // The running copy follows it, up: every byte it carried so far must be
  // in the figures once the next snapshot is written.
  void MustHold(const std::string& name, ByteCounts now);
  // The file's figures once it held all that it must: from here on they
  // grow by at least the kilobytes of what the interfaces carry from now on
  // and must be held, less what sessions may cut off of that.
  void Settled(std::uint64_t inKilobytes, std::uint64_t outKilobytes,
               const InterfacesNow& interfaces);

  ExpectedTotals Expected(const InterfacesNow& interfaces) const;
  // Each interface's origin, held and latest counts, for a failure's report.
  std::string Described(const InterfacesNow& interfaces) const;

 private:
  struct Interface {
    std::string name;
    bool alive = true;
    ByteCounts last;  // at its deletion
    std::optional<ByteCounts> origin;
    bool allowed = false;  // a copy with it as the target has run
    ByteCounts held;       // the counts up to which the figures must hold it
    ByteCounts oddSinceOrigin;
    ByteCounts oddHeld;
    int lives = 0;  // since the origin
    // What it had carried at the last settling, of that odd frames, and
    // its lives then.
    ByteCounts carriedAtSettling;
    ByteCounts oddAtSettling;
    int livesAtSettling = 0;
  };

  Interface* Alive(const std::string& name);
  // Its making, or its coming up with these counts.
  void FixOrigin(Interface& interface, std::optional<ByteCounts> cameUp);
  ByteCounts Latest(const Interface& interface, const InterfacesNow& interfaces) const;

  std::vector<Interface> interfaces_;
  std::optional<std::string> copyTarget_;
  ByteCounts settledKilobytes_;
};

}  // namespace harness
