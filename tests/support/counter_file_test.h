// Tests of the counter file with no device booted: the program's state at
// its start values and a home of the test's own for the device's files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/types.h"
#include "tests/support/temporary_data_home.h"

namespace harness {

// The day's, the month's and the total's figures and the day stamp, as
// the counters hold them.
void SetAccumulators(INT dayIn, INT dayOut, INT monthIn, INT monthOut, INT totalIn, INT totalOut,
                     INT dayStamp);

class CounterFileTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // What the counter file holds, and what the log does.
  std::string Content() const;
  std::string Log() const;
  // Anything beside the counter file in its folder: the program's ".new"
  // file or a temporary file of the host's.
  bool TemporaryLeft() const;

  TemporaryDataHome home;
};

}  // namespace harness
