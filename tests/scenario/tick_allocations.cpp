// From its first tick on, a tick of the program costs the process no heap
// allocation, however many connections are active: the timer's message,
// the poll of the target, the display's paint, the taskbar's clock and the
// composition of the screen that the view and screenshots read. What the
// ticks allocate is sampled between one tick and the next, from the end of
// the start-up (five seconds before the first tick) on; a fifth tick while
// online writes the counter file, and the last test samples those.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "host/dialup/script.h"
#include "host/drawing/screen.h"
#include "host/events/scripted.h"
#include "platform/windows.h"
#include "tests/support/active_connections.h"
#include "tests/support/case_names.h"
#include "tests/support/heap_allocations.h"
#include "tests/support/program_harness.h"

namespace {

namespace dialup = host::dialup_script;

constexpr std::int64_t kTickMs = 10000;
// Fifteen virtual minutes from the start: the first drawing of every digit
// of the display's counters, and of the minutes that the taskbar's clock
// turns to, is among them.
constexpr int kSampledTicks = 90;

struct Row {
  const char* name;
  bool online;
  int othersBefore;  // active connections listed before the target's
  friend void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
};

class TickAllocations : public testing::TestWithParam<Row> {};

// Kilobytes whose texts ("123k", "456k", "789k", "1.50m", ...) hold every
// digit, the point and both units, drawn first in the first ticks; then
// traffic that moves at every tick.
DWORD ReceivedAt(int tick) {
  constexpr DWORD kFirstKilobytes[] = {123, 456, 789, 1536, 2090};
  if (tick < 5) return kFirstKilobytes[tick] * 1024;
  return (2090u + 37u * static_cast<DWORD>(tick)) * 1024;
}

std::string Listed(const std::vector<long>& perTick) {
  std::ostringstream out;
  for (std::size_t tick = 0; tick < perTick.size(); ++tick) out << perTick[tick] << ' ';
  return out.str();
}

TEST_P(TickAllocations, FromTheFirstTickATickAllocatesNothing) {
  harness::ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs());
  dialup::UseScriptedDialup();
  harness::ConnectOthers(GetParam().othersBefore);
  const HRASCONN link = GetParam().online ? dialup::Connect(u"GPRS") : HRASCONN{};
  // Between two ticks: the traffic of the next one, the screen composed as
  // the view composes it, and the count so far.
  std::vector<long> counts;
  counts.reserve(kSampledTicks + 1);
  for (int tick = 0; tick <= kSampledTicks; ++tick) {
    host::scripted::At(tick * kTickMs + kTickMs / 2, [&, tick] {
      if (link != HRASCONN{}) dialup::SetCounts(link, ReceivedAt(tick) / 8, ReceivedAt(tick));
      host::ComposeScreen();
      counts.push_back(harness::HeapAllocations());
    });
  }
  host::scripted::At(kSampledTicks * kTickMs + kTickMs * 3 / 4,
                     [] { PostMessageW(appState.mainWindow, WM_CLOSE, 0, 0); });
  ASSERT_EQ(device.RunProgram(), 0);
  EXPECT_EQ(appState.traffic.online, GetParam().online) << "the target is counted";

  ASSERT_EQ(counts.size(), static_cast<std::size_t>(kSampledTicks + 1));
  std::vector<long> perTick;
  for (int tick = 1; tick <= kSampledTicks; ++tick) {
    // The tick between this sample and the one before.
    const bool writesTheFile = GetParam().online && tick % 5 == 0;
    perTick.push_back(writesTheFile ? 0 : counts[tick] - counts[tick - 1]);
  }
  EXPECT_EQ(perTick, std::vector<long>(kSampledTicks, 0))
      << "allocations of each tick (fifth ticks online shown as 0): " << Listed(perTick);
}

INSTANTIATE_TEST_SUITE_P(Rows, TickAllocations,
                         testing::Values(Row{"offline, nothing to count", false, 0},
                                         Row{"online, with traffic at every tick", true, 0},
                                         // More than the first list of 20 holds.
                                         Row{"online among 1000 connections", true, 999},
                                         Row{"offline among 1000 connections", false, 1000}),
                         tests::RowName{});

// A tick that writes the counter file allocates nothing either: the
// platform's streams are kept for the run. Online with traffic at every
// tick, as above, so that every calendar check writes; what each of those
// ticks allocates, the first one's too, is sampled between it and the one
// before.
TEST(TickAllocations, ATickThatWritesTheCounterFileAllocatesNothing) {
  harness::ScriptedDevice device;
  harness::WriteFile(device.RegistryPath(), harness::SettingsWithTargetGprs());
  dialup::UseScriptedDialup();
  const HRASCONN link = dialup::Connect(u"GPRS");
  const std::string counterFile = device.DevicePath("Windows/info.tm");
  constexpr int kWrites = 6;
  const int ticks = 5 * kWrites;
  long before = 0;
  std::vector<long> perWrite;
  std::vector<std::string> contents;
  for (int tick = 0; tick <= ticks; ++tick) {
    host::scripted::At(tick * kTickMs + kTickMs / 2, [&, tick] {
      dialup::SetCounts(link, ReceivedAt(tick) / 8, ReceivedAt(tick));
      host::ComposeScreen();
      // Between the tick before a calendar check and the check's own.
      if (tick % 5 == 4) before = harness::HeapAllocations();
      if (tick == 0 || tick % 5 != 0) return;
      perWrite.push_back(harness::HeapAllocations() - before);
      contents.push_back(harness::ReadFile(counterFile));
    });
  }
  harness::CloseProgramAt(ticks * kTickMs + kTickMs * 3 / 4);
  ASSERT_EQ(device.RunProgram(), 0);

  EXPECT_EQ(perWrite, std::vector<long>(kWrites, 0))
      << "allocations of each tick that wrote: " << Listed(perWrite);
  ASSERT_EQ(contents.size(), static_cast<std::size_t>(kWrites));
  for (int write = 1; write < kWrites; ++write) {
    EXPECT_NE(contents[write], contents[write - 1]) << "the tick wrote the file";
  }
}

}  // namespace
