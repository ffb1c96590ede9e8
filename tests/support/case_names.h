// Readable names for the rows of parameterised tests, so that ctest lists
// and gtest prints a row by what it tries, not by its raw bytes.
//
// A row type has a `name` (a short description) and prints by it:
//   struct Row { const char* name; ...
//     friend void PrintTo(const Row& row, std::ostream* out) { *out << row.name; } };
//   INSTANTIATE_TEST_SUITE_P(Rows, Test, testing::Values(...), tests::RowName{});
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tests {

// A description made a test name: letters and digits stay, every run of
// anything else becomes one '_'.
std::string TestNameOf(std::string_view description);

struct RowName {
  template <typename Row>
  std::string operator()(const testing::TestParamInfo<Row>& info) const {
    return TestNameOf(info.param.name);
  }
};

}  // namespace tests
