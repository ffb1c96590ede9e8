#include "tests/support/counter_year.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace year {

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;
constexpr std::int64_t kKilobytesPerWrap = 4194304;
constexpr std::uint64_t kMegabyte = 1 << 20;
constexpr std::size_t kHeldLinks = 8;

// (year − 2000) × 1000 + month × 50 + day.
int StampOf(LocalTime now) {
  const std::chrono::year_month_day date{std::chrono::floor<days>(now)};
  return (static_cast<int>(date.year()) - 2000) * 1000 +
         static_cast<int>(static_cast<unsigned>(date.month())) * 50 +
         static_cast<int>(static_cast<unsigned>(date.day()));
}

// The year and the month of a stamp, which the month counters belong to.
bool SameMonth(int stamp, int other) {
  return stamp / 1000 == other / 1000 && stamp % 1000 / 50 == other % 1000 / 50;
}

std::vector<std::int64_t> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::int64_t> numbers;
  for (std::int64_t number = 0; in >> number;) numbers.push_back(number);
  return numbers;
}

// As "%d" prints the bit pattern of a 32-bit counter.
std::string Printed(std::int64_t value) {
  return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

}  // namespace

std::uint32_t CounterFileModel::Share::Rest() const {
  return static_cast<std::uint32_t>(counted - wraps * kWrap);
}

void CounterFileModel::Start(LocalTime now, const PollFacts& facts) {
  const std::vector<std::int64_t> numbers = Numbers(file_);
  received_ = Direction{};
  sent_ = Direction{};
  stamp_ = 0;
  heldLinks_.clear();
  if (numbers.size() >= 7) {
    received_.day = numbers[0];
    sent_.day = numbers[1];
    received_.month = numbers[2];
    sent_.month = numbers[3];
    received_.total = numbers[4];
    sent_.total = numbers[5];
    stamp_ = static_cast<int>(numbers[6]);
  }
  for (std::size_t at = 7; at + 3 <= numbers.size() && heldLinks_.size() < kHeldLinks; at += 3) {
    heldLinks_.push_back(HeldLink{static_cast<std::uint32_t>(numbers[at]),
                                  static_cast<std::uint32_t>(numbers[at + 1]),
                                  static_cast<std::uint32_t>(numbers[at + 2])});
  }
  online_ = false;
  link_ = 0;
  firstPending_ = false;
  behind_ = false;
  written_.clear();
  Roll(now);
  Poll(now, facts);
}

void CounterFileModel::Tick(int tick, LocalTime now, const PollFacts& facts) {
  if (tick % 5 == 0) {
    Roll(now);
    if (online_ || behind_) Write();
  }
  Poll(now, facts);
}

void CounterFileModel::Exit(LocalTime now) {
  Roll(now);
  if (online_ || behind_) Write();
}

void CounterFileModel::Poll(LocalTime now, const PollFacts& facts) {
  if (facts.enumerationFails) return;
  if (facts.link.handle == 0) {
    if (!online_) return;
    online_ = false;
    Fold(now);
    Write();
    return;
  }
  if (!facts.link.connected || facts.statisticsFail) return;
  if (!online_) {
    online_ = true;
    Follow(facts.link);
    return;
  }
  if (facts.link.handle != link_) {
    Fold(now);
    Follow(facts.link);
    Write();
    return;
  }
  TakeFirstReading();
  Read(received_, facts.link.received, now);
  Read(sent_, facts.link.sent, now);
}

void CounterFileModel::Follow(const Link& link) {
  link_ = link.handle;
  heldOfFollowed_ = HeldLink{link.handle, 0, 0};
  for (const HeldLink& held : heldLinks_) {
    if (held.handle == link.handle) {
      heldOfFollowed_ = held;
      break;
    }
  }
  // The earlier links of the target that this run followed ended before
  // this one began; only one link of the target is up at a time.
  std::erase_if(heldLinks_, [&link](const HeldLink& each) {
    return each.ofThisRun && each.handle != link.handle;
  });
  heldOfFollowed_.ofThisRun = true;
  Hold(heldOfFollowed_, link.handle);
  firstPending_ = true;
  firstReceived_ = link.received;
  firstSent_ = link.sent;
  received_.share = Share{};
  sent_.share = Share{};
}

// The first reading counts beyond the totals held: its base lies that far
// below the link's bytes at the reading, or at them when its 32-bit total
// is below the held one.
void CounterFileModel::TakeFirstReading() {
  if (!firstPending_) return;
  firstPending_ = false;
  const auto take = [](Share& share, std::uint64_t bytes, std::uint32_t held) {
    const auto reading = static_cast<std::uint32_t>(bytes);
    share = Share{};
    share.base = reading >= held ? bytes - (reading - held) : bytes;
    share.counted = bytes - share.base;
    share.reading = reading;
  };
  take(received_.share, firstReceived_, heldOfFollowed_.received);
  take(sent_.share, firstSent_, heldOfFollowed_.sent);
}

// A reading counts what the link carried since the share's base; every
// 2^32 of that goes to the counters at once.
void CounterFileModel::Read(Direction& direction, std::uint64_t linkBytes, LocalTime now) {
  Share& share = direction.share;
  share.counted = linkBytes - share.base;
  share.reading = static_cast<std::uint32_t>(linkBytes);
  while (share.counted - share.wraps * kWrap >= kWrap) {
    ++share.wraps;
    const bool received = &direction == &received_;
    AddToCounters(now, received ? kKilobytesPerWrap : 0, received ? 0 : kKilobytesPerWrap);
  }
}

void CounterFileModel::Fold(LocalTime now) {
  TakeFirstReading();
  Hold(FollowedLinkAsWritten(), link_);
  AddToCounters(now, received_.share.Rest() >> 10, sent_.share.Rest() >> 10);
  received_.share = Share{};
  sent_.share = Share{};
  link_ = 0;
}

// The link's totals that the counters hold with the session's whole
// kilobytes: its reading less the rest of a kilobyte, unless that rest is
// more than the reading.
CounterFileModel::HeldLink CounterFileModel::FollowedLinkAsWritten() const {
  const auto included = [](const Share& share) -> std::uint32_t {
    const std::uint32_t rest = share.Rest() & 1023;
    return rest <= share.reading ? share.reading - rest : share.reading;
  };
  return HeldLink{link_, included(received_.share), included(sent_.share), true};
}

void CounterFileModel::Hold(const HeldLink& held, std::uint32_t active) {
  const auto own =
      std::find_if(heldLinks_.begin(), heldLinks_.end(),
                   [&held](const HeldLink& each) { return each.handle == held.handle; });
  if (own != heldLinks_.end()) {
    heldLinks_.erase(own);
  } else if (heldLinks_.size() == kHeldLinks) {
    const auto inactive =
        std::find_if(heldLinks_.rbegin(), heldLinks_.rend(),
                     [active](const HeldLink& each) { return each.handle != active; });
    heldLinks_.erase(inactive == heldLinks_.rend() ? heldLinks_.end() - 1
                                                   : std::next(inactive).base());
  }
  heldLinks_.insert(heldLinks_.begin(), held);
}

void CounterFileModel::AddToCounters(LocalTime now, std::int64_t receivedKb, std::int64_t sentKb) {
  Roll(now);
  for (auto [direction, kilobytes] : {std::pair{&received_, receivedKb}, {&sent_, sentKb}}) {
    direction->day += kilobytes;
    direction->month += kilobytes;
    direction->total += kilobytes;
  }
}

void CounterFileModel::Roll(LocalTime now) {
  const int today = StampOf(now);
  if (today != stamp_) {
    received_.day = sent_.day = 0;
    if (!SameMonth(today, stamp_)) received_.month = sent_.month = 0;
  }
  stamp_ = today;
}

// A write of what this run wrote last is left out, unless the file is
// behind.
void CounterFileModel::Write() {
  TakeFirstReading();
  const std::string content = Content();
  if (!behind_ && content == written_) return;
  behind_ = writesFail_;
  if (writesFail_) return;
  file_ = content;
  written_ = content;
}

std::string CounterFileModel::Content() const {
  const std::int64_t in = received_.share.Rest() >> 10;
  const std::int64_t out = sent_.share.Rest() >> 10;
  std::vector<std::int64_t> values = {received_.day + in,
                                      sent_.day + out,
                                      received_.month + in,
                                      sent_.month + out,
                                      received_.total + in,
                                      sent_.total + out,
                                      stamp_};
  std::vector<HeldLink> links;
  if (online_) links.push_back(FollowedLinkAsWritten());
  for (const HeldLink& held : heldLinks_) {
    if (links.size() == kHeldLinks) break;
    if (!online_ || held.handle != link_) links.push_back(held);
  }
  for (const HeldLink& held : links)
    values.insert(values.end(), {held.handle, held.received, held.sent});
  std::string text;
  for (const std::int64_t value : values) text += (text.empty() ? "" : " ") + Printed(value);
  return text;
}

std::string Step::Describe() const {
  std::ostringstream text;
  if (setClock) text << "clock set; ";
  if (dropLink) text << "link drops; ";
  if (newLink) text << "new link; ";
  if (sent || received) text << "carries " << sent << " out, " << received << " in; ";
  if (connecting) text << "being set up; ";
  if (failStatistics) text << "statistics fail; ";
  if (failEnumeration) text << "enumeration fails; ";
  if (writesFail) text << (*writesFail ? "writes fail; " : "writes work; ");
  if (end == End::Exit) text << "exit and start; ";
  if (end == End::Kill) text << "killed and started; ";
  if (end == End::Year) text << "the year ends; ";
  return text.str();
}

YearGenerator::YearGenerator(unsigned seed, std::chrono::sys_days first, std::chrono::sys_days last)
    : random_(seed), day_(first), last_(last) {
  PlanDay();
}

bool YearGenerator::Chance(double probability) {
  return std::bernoulli_distribution(probability)(random_);
}

std::uint64_t YearGenerator::Bytes(std::uint64_t most) {
  return std::uniform_int_distribution<std::uint64_t>(0, most)(random_);
}

// A day: the device wakes in the morning, up to three sessions with gaps
// and pauses between them, and now and then a session over midnight.
void YearGenerator::PlanDay() {
  agenda_.clear();
  next_ = 0;
  stepInSegment_ = 0;
  agenda_.push_back({Kind::ClockTo, 0, hours(7) + minutes(Bytes(180))});
  const int sessions = static_cast<int>(Bytes(3));
  for (int session = 0; session < sessions; ++session) {
    agenda_.push_back({Kind::Gap, 1 + static_cast<int>(Bytes(5)), {}});
    agenda_.push_back({Kind::Session, 3 + static_cast<int>(Bytes(27)), {}});
    agenda_.push_back({Kind::ClockForward, 0, minutes(5 + Bytes(240))});
  }
  if (Chance(0.3)) {
    agenda_.push_back({Kind::ClockTo, 0, hours(23) + minutes(58) + seconds(Bytes(90))});
    agenda_.push_back({Kind::Session, 4 + static_cast<int>(Bytes(16)), {}});
  }
  agenda_.push_back({Kind::Gap, 1 + static_cast<int>(Bytes(2)), {}});
}

Step YearGenerator::Next(LocalTime now, bool linkUp) {
  while (next_ == agenda_.size()) {
    if (day_ == last_) {
      Step end;
      end.end = Step::End::Year;
      return end;
    }
    day_ += days(1);
    PlanDay();
  }
  const Segment segment = agenda_[next_];
  Step step;
  const bool lastOfSegment = ++stepInSegment_ >= segment.steps;
  switch (segment.kind) {
    case Kind::ClockTo:
      if (LocalTime(day_) + segment.at > now) step.setClock = LocalTime(day_) + segment.at;
      break;
    case Kind::ClockForward:
      // Pauses stay within the day; the evening has its own plan.
      if (now + segment.at < LocalTime(day_) + hours(23)) step.setClock = now + segment.at;
      break;
    case Kind::Gap:
      step = WritesAndEnds(0.04);
      break;
    case Kind::Session:
      if (stepInSegment_ == 1) {
        step.newLink = true;
      } else if (lastOfSegment) {
        step.dropLink = linkUp;
      } else {
        step = SessionStep(linkUp);
      }
      break;
  }
  if (lastOfSegment) {
    ++next_;
    stepInSegment_ = 0;
  }
  return step;
}

// Writes start failing for a few steps now and then; the program is ended
// or killed, and started again, at the odds given.
Step YearGenerator::WritesAndEnds(double endChance) {
  Step step;
  if (failingSteps_ > 0 && --failingSteps_ == 0) step.writesFail = false;
  if (failingSteps_ == 0 && Chance(0.02)) {
    failingSteps_ = 1 + static_cast<int>(Bytes(11));
    step.writesFail = true;
  }
  if (Chance(endChance)) step.end = Step::End::Exit;
  if (Chance(endChance)) step.end = Step::End::Kill;
  return step;
}

// Most steps carry a few megabytes; now and then one direction carries
// nearly 4 GiB (its 32-bit count wraps, unless it was low), the link comes
// up anew, is being set up again, a dial-up call fails, writes start or stop
// failing, or the program is ended or killed and started again. Between two
// polls a direction never carries 4 GiB or more.
Step YearGenerator::SessionStep(bool linkUp) {
  Step step = WritesAndEnds(0.008);
  if (step.end != Step::End::None) return step;
  if (!linkUp || Chance(0.03)) {
    step.dropLink = linkUp;
    step.newLink = true;
  }
  if (Chance(0.7)) {
    step.sent = Bytes(2 * kMegabyte);
    step.received = Bytes(6 * kMegabyte);
  }
  step.connecting = Chance(0.03);
  step.failStatistics = Chance(0.03);
  step.failEnumeration = Chance(0.02);
  // Nearly 4 GiB only when the next poll reads them: the bytes that earlier
  // polls did not read stay far below the 100 MB left to spare.
  const bool nextPollReads = !step.connecting && !step.failStatistics && !step.failEnumeration;
  if (nextPollReads && Chance(0.01)) {
    std::uint64_t& wrapping = Chance(0.5) ? step.sent : step.received;
    wrapping = kWrap - 100 * kMegabyte - Bytes(64 * kMegabyte);
  }
  return step;
}

}  // namespace year
