// Accelerator tables: loaded once per resource (the device shares a loaded
// table). The window system translates keys with them.
#include <map>
#include <vector>

#include "host/resources/accelerator_tables.h"
#include "host/resources/resource_store.h"
#include "platform/resources.h"

namespace host {

namespace {

constexpr std::size_t kEntrySize = 8;
constexpr std::uint32_t kFirstTableHandle = 0x00A00000u;

// Both maps are filled together, so a resource with a handle also has a decoded table under that
// handle.
struct AcceleratorTables {
  std::map<std::uint32_t, std::vector<ACCEL>> byHandle;
  std::map<const Resource*, std::uint32_t> handleOfResource;
  std::uint32_t nextHandle = kFirstTableHandle;
};

AcceleratorTables tables;

WORD ReadWord(const unsigned char* bytes) { return static_cast<WORD>(bytes[0] | (bytes[1] << 8)); }

// Stops at the entry flagged as last or when fewer than eight bytes remain, so a table without the
// flag still ends and a partial entry is dropped.
std::vector<ACCEL> DecodeTable(const Resource& resource) {
  std::vector<ACCEL> entries;
  for (std::size_t offset = 0; offset + kEntrySize <= resource.size; offset += kEntrySize) {
    WORD flags = ReadWord(resource.data + offset);
    // The end mark belongs to the stored form and is cleared here: flags of 0x93 become 0x13.
    entries.push_back(ACCEL{static_cast<BYTE>(flags & ~kLastEntryFlag),
                            ReadWord(resource.data + offset + 2),
                            ReadWord(resource.data + offset + 4)});
    if (flags & kLastEntryFlag) break;
  }
  return entries;
}

}  // namespace

const std::vector<ACCEL>* AcceleratorEntries(HACCEL table) {
  auto found = tables.byHandle.find(table);
  // The pointer leads into the map; loading further tables does not move it, but
  // ResetAcceleratorTables ends its life.
  return found == tables.byHandle.end() ? nullptr : &found->second;
}

void ResetAcceleratorTables() { tables = AcceleratorTables{}; }

}  // namespace host

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
  const host::Resource* resource = host::LookUpResource(instance, name, RT_ACCELERATOR);
  if (resource == nullptr) return HACCEL{};
  // The resource's address is the key, so a name and a number in different spellings that find the
  // same resource share one handle.
  auto known = host::tables.handleOfResource.find(resource);
  if (known != host::tables.handleOfResource.end()) return static_cast<HACCEL>(known->second);
  std::uint32_t handle = host::tables.nextHandle++;
  host::tables.byHandle[handle] = host::DecodeTable(*resource);
  host::tables.handleOfResource[resource] = handle;
  return static_cast<HACCEL>(handle);
}
