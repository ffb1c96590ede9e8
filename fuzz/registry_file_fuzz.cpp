// Reads arbitrary bytes as a registry file. Beyond not crashing, what the
// reader makes of any text must be written so that it reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/registry/file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string written =
      host::registry::SerialiseRegistryFile(host::registry::ParseRegistryFile(text));
  std::string rewritten =
      host::registry::SerialiseRegistryFile(host::registry::ParseRegistryFile(written));
  if (rewritten != written) __builtin_trap();
  return 0;
}
