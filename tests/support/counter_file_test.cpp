/*
 * Puts the program's global counters into a known state and reads back the files it leaves under
 * the test's own home.
 */
#include "tests/support/counter_file_test.h"

#include <filesystem>

#include "app/app_state.h"
#include "tests/support/program_harness.h"

namespace harness {

void SetAccumulators(INT dayIn, INT dayOut, INT monthIn, INT monthOut, INT totalIn, INT totalOut,
                     INT dayStamp) {
  TrafficState& traffic = appState.traffic;
  traffic.dayIn = dayIn;
  traffic.dayOut = dayOut;
  traffic.monthIn = monthIn;
  traffic.monthOut = monthOut;
  traffic.totalIn = totalIn;
  traffic.totalOut = totalOut;
  traffic.dayStamp = dayStamp;
}

// appState outlives a single test, so figures that an earlier one set would otherwise carry over.
void CounterFileTest::SetUp() { ResetAppState(); }

std::string CounterFileTest::Content() const {
  return ReadFile(home.DevicePath("Windows/info.tm"));
}

std::string CounterFileTest::Log() const { return ReadFile(home.DevicePath("wenlox.log")); }

bool CounterFileTest::TemporaryLeft() const {
  // With the error code a folder that can't be opened doesn't throw: the iterator equals the end
  // and the answer is false.
  std::error_code error;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(home.DevicePath("Windows"), error)) {
    // The whole name must match, so "info.tm.new" counts as left over.
    if (entry.path().filename() != "info.tm") return true;
  }
  return false;
}

}  // namespace harness
