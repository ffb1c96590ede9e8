// Modules and the generic resource calls. A module's instance handle is
// its place in the list of loaded modules; a resource's handle (HRSRC, and
// the HGLOBAL that LoadResource makes of it) adds the resource's place.
#include <vector>

#include "host/resources/modules.h"
#include "host/resources/resource_store.h"
#include "platform/resources.h"

namespace host {

namespace {

constexpr unsigned kModuleShift = 16;
constexpr std::uint32_t kResourceMask = 0xFFFFu;

// Holds pointers only, so the resources given to LoadModule must outlive their use here. A
// module's position fixes its handle, so entries must not be reordered or removed singly.
std::vector<const ResourceModule*> modules;

// The upper half of a handle is the module's place counted from 1: 0x00020000 is index 1. Zero
// stands for the first module, and a handle with any lower bits set is refused.
const ResourceModule* ModuleOf(HINSTANCE instance) {
  std::uint32_t value = instance;
  if (value == 0) return modules.empty() ? nullptr : modules.front();
  std::uint32_t index = (value >> kModuleShift) - 1;
  if ((value & kResourceMask) != 0 || index >= modules.size()) return nullptr;
  return modules[index];
}

// Spells out the zero instance as 0x00010000, so that resource handles carry a real module place.
std::uint32_t ModuleValue(HINSTANCE instance) {
  return instance == HINSTANCE{} ? 1u << kModuleShift : static_cast<std::uint32_t>(instance);
}

// Folds only the letters a to z; other characters must match exactly.
char16_t UpperCase(char16_t unit) { return unit >= u'a' && unit <= u'z' ? unit - 32 : unit; }

// Names and types given as text are compared without regard to case.
bool Matches(const ResourceId& id, LPCWSTR wanted) {
  if (IS_INTRESOURCE(wanted)) {
    // A number matches only a resource identified by number, and a text only one identified by
    // text.
    return id.text == nullptr && id.number == reinterpret_cast<std::uintptr_t>(wanted);
  }
  if (id.text == nullptr) return false;
  const char16_t* have = id.text;
  for (; *have != 0 && *wanted != 0; ++have, ++wanted) {
    if (UpperCase(*have) != UpperCase(*wanted)) return false;
  }
  // Equal only if both texts end together, so "ICON" does not match "ICONS".
  return *have == *wanted;
}

// Splits a handle into module and resource place: 0x00020003 is the third resource of the second
// module. A lower half of 0 names no resource, which is how the 0 from a failed FindHandle becomes
// null.
const Resource* ResourceOf(std::uint32_t handle) {
  const ResourceModule* module = ModuleOf(static_cast<HINSTANCE>(handle & ~kResourceMask));
  std::uint32_t index = (handle & kResourceMask) - 1;
  if (module == nullptr || (handle & kResourceMask) == 0 || index >= module->count) return nullptr;
  return &module->resources[index];
}

std::uint32_t FindHandle(HINSTANCE instance, LPCWSTR name, LPCWSTR type) {
  const ResourceModule* module = ModuleOf(instance);
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  for (std::size_t i = 0; i < module->count; ++i) {
    const Resource& resource = module->resources[i];
    if (Matches(resource.type, type) && Matches(resource.name, name)) {
      // The place is counted from 1, leaving 0 free to mean failure. The first match in module
      // order wins.
      return ModuleValue(instance) | static_cast<std::uint32_t>(i + 1);
    }
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return 0;
}

}  // namespace

HINSTANCE LoadModule(const ResourceModule& resources) {
  modules.push_back(&resources);
  return static_cast<HINSTANCE>(static_cast<std::uint32_t>(modules.size()) << kModuleShift);
}

// A pointer 10 bytes into a 100-byte resource gives 90. One just past the end is not inside, and
// an empty resource holds no address.
std::size_t ResourceBytesFrom(const void* data) {
  const auto* byte = static_cast<const unsigned char*>(data);
  for (const ResourceModule* module : modules) {
    for (std::size_t i = 0; i < module->count; ++i) {
      const Resource& resource = module->resources[i];
      const unsigned char* end = resource.data + resource.size;
      if (byte >= resource.data && byte < end) return static_cast<std::size_t>(end - byte);
    }
  }
  return 0;
}

// The result points into the module's own array, so it is the same for each lookup of a resource;
// the icon and accelerator loaders use that address as their key.
const Resource* LookUpResource(HINSTANCE instance, LPCWSTR name, LPCWSTR type) {
  return ResourceOf(FindHandle(instance, name, type));
}

const Resource* FirstResourceOfType(HINSTANCE instance, WORD type) {
  const ResourceModule* module = ModuleOf(instance);
  if (module == nullptr) return nullptr;
  for (std::size_t i = 0; i < module->count; ++i) {
    if (module->resources[i].type.text == nullptr && module->resources[i].type.number == type) {
      return &module->resources[i];
    }
  }
  return nullptr;
}

// The loaders' stores go together with the modules because they are keyed by resource address; a
// kept entry could answer for a different resource later placed at the same address.
void ResetResources() {
  ResetAcceleratorTables();
  ResetIcons();
  modules.clear();
}

}  // namespace host

HRSRC FindResourceW(HINSTANCE instance, LPCWSTR name, LPCWSTR type) {
  return static_cast<HRSRC>(host::FindHandle(instance, name, type));
}

// The instance is not needed, as the resource handle already names its module. The same value is
// handed on as the HGLOBAL.
HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  if (host::ResourceOf(resource) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HGLOBAL{};
  }
  return static_cast<HGLOBAL>(static_cast<std::uint32_t>(resource));
}

// Unlike LoadResource and SizeofResource, a bad handle gives null without setting the last error.
void* LockResource(HGLOBAL data) {
  const host::Resource* resource = host::ResourceOf(data);
  // The program only reads resource data; the device maps it read-only too.
  return resource == nullptr ? nullptr : const_cast<unsigned char*>(resource->data);
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
  const host::Resource* found = host::ResourceOf(resource);
  if (found == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(found->size);
}
