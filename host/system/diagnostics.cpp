#include "host/system/diagnostics.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "host/system/utf8.h"
#include "platform/windows.h"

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
  // This strerror_r returns the text, which need not lie in buffer.
  return strerror_r(error, buffer, sizeof buffer);
}

void ForgetWhatWasSaid() { SaidKeys().clear(); }

}  // namespace host

// The device's debug output is the host's standard error, where the host
// tells the user everything else: each text once a boot.
void OutputDebugStringW(LPCWSTR text) {
  if (text == nullptr) return;
  const std::string line = host::ToUtf8(text);
  host::SayOnce("debug output: " + line, line);
}
