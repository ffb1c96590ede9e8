// Reads arbitrary bytes as a registry file. Beyond not crashing, what the
// reader makes of any bytes must be written, in the form they were read in,
// so that it reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/registry/file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  host::registry::FileReading reading;
  const host::registry::Content content = host::registry::ParseRegistryFile(bytes, &reading);
  std::string written = host::registry::SerialiseRegistryFile(content, reading.form);
  std::string rewritten = host::registry::SerialiseRegistryFile(
      host::registry::ParseRegistryFile(written, &reading), reading.form);
  if (rewritten != written) __builtin_trap();
  return 0;
}
