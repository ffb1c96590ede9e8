// Writing the Prometheus text exposition format (version 0.0.4) for
// --metrics: families of samples, each with its help and its type.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host::cli::metrics {

// name="value",... with each value escaped as the format says: a backslash,
// a double quote and a line end become \\, \" and \n.
using Label = std::pair<std::string_view, std::string>;
std::string Labels(std::initializer_list<Label> labels);

struct Sample {
  std::string labels;  // as Labels writes them; empty for none
  std::uint64_t value = 0;
};

// "# HELP", "# TYPE" and the samples, each line ended. The help is plain
// text of one line.
std::string Family(std::string_view name, std::string_view help, std::string_view type,
                   const std::vector<Sample>& samples);

}  // namespace host::cli::metrics
