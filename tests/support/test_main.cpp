// The main of every test program: its tests run in a home of the program's
// own, whoever runs them and however (ctest or by hand).
#include <gtest/gtest.h>

#include "tests/support/temporary_home.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const harness::ProgramHome home;
  return RUN_ALL_TESTS();
}
