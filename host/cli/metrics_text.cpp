/*
 * Builds the Prometheus text by joining strings: Labels escapes the label values and gives the
 * part between the braces, which a Sample carries into Family. Family writes the name, help and
 * type unescaped, so they must be plain text already.
 */
#include "host/cli/metrics_text.h"

namespace host::cli::metrics {

namespace {

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const char character : text) {
    if (character == '\\' || character == '"') {
      escaped += '\\';
      escaped += character;
    } else if (character == '\n') {
      escaped += "\\n";
    } else {
      escaped += character;
    }
  }
  return escaped;
}

}  // namespace

std::string Labels(std::initializer_list<Label> labels) {
  std::string text;
  for (const Label& label : labels) {
    if (!text.empty()) text += ',';
    text += std::string(label.first) + "=\"" + Escaped(label.second) + "\"";
  }
  return text;
}

std::string Family(std::string_view name, std::string_view help, std::string_view type,
                   const std::vector<Sample>& samples) {
  std::string family = "# HELP " + std::string(name) + " " + std::string(help) + "\n# TYPE " +
                       std::string(name) + " " + std::string(type) + "\n";
  for (const Sample& sample : samples) {
    family += std::string(name);
    // Without labels the braces go too: "wenlox_online 1", against
    // "wenlox_bytes_total{direction="in"} 2048".
    if (!sample.labels.empty()) family += "{" + sample.labels + "}";
    family += " " + std::to_string(sample.value) + "\n";
  }
  return family;
}

}  // namespace host::cli::metrics
