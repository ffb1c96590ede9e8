#include "host/system/diagnostics.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace host {

namespace {

std::set<std::string>& SaidKeys() {
  static std::set<std::string> keys;
  return keys;
}

}  // namespace

void Say(const std::string& text) { std::fprintf(stderr, "wenlox: %s\n", text.c_str()); }

void SayOnce(const std::string& key, const std::string& text) {
  if (SaidKeys().insert(key).second) Say(text);
}

std::string ReasonOf(int error) {
  if (error == kNotARegularFile) return "not a regular file";
  char buffer[256];
  return strerror_r(error, buffer, sizeof buffer);
}

void ForgetWhatWasSaid() { SaidKeys().clear(); }

}  // namespace host
