// LoadStringW: strings are stored in RT_STRING blocks of sixteen, each a
// length and that many units (host/resources/resource_module.h).
#include "host/resources/resource_store.h"
#include "platform/resources.h"

namespace {

constexpr UINT kStringsPerBlock = 16;

WORD ReadWord(const unsigned char* bytes) { return static_cast<WORD>(bytes[0] | (bytes[1] << 8)); }

// Finds the string's units inside its block; false when it is missing.
bool FindString(HINSTANCE instance, UINT id, const unsigned char** units, WORD* length) {
  auto block = static_cast<WORD>(id / kStringsPerBlock + 1);
  const host::Resource* resource =
      host::LookUpResource(instance, MAKEINTRESOURCEW(block), RT_STRING);
  if (resource == nullptr) return false;
  std::size_t offset = 0;
  for (UINT index = 0; index <= id % kStringsPerBlock; ++index) {
    if (offset + 2 > resource->size) return false;
    *length = ReadWord(resource->data + offset);
    *units = resource->data + offset + 2;
    offset += 2 + 2 * static_cast<std::size_t>(*length);
  }
  if (offset > resource->size) return false;
  return *length != 0;
}

}  // namespace

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount) {
  if (buffer == nullptr || maxCount <= 0 || id > 0xFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  buffer[0] = 0;
  const unsigned char* units = nullptr;
  WORD length = 0;
  if (!FindString(instance, id, &units, &length)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  int copied = length < maxCount - 1 ? length : maxCount - 1;
  for (int i = 0; i < copied; ++i) buffer[i] = ReadWord(units + std::ptrdiff_t{2} * i);
  buffer[copied] = 0;
  return copied;
}
