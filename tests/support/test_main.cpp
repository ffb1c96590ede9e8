// The main of every test program: its tests run in a home of the program's
// own, whoever runs them and however (ctest or by hand).
#include <errno.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/temporary_home.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const harness::ProgramHome home(std::string("home-") + program_invocation_short_name);
  if (home.home().empty()) {
    std::fprintf(stderr, "%s: no home of its own can be made; no test runs\n", argv[0]);
    return 1;
  }
  return RUN_ALL_TESTS();
}
