// The loaded modules and their resources, for the host's resource calls.
#pragma once

#include "host/resources/resource_module.h"
#include "platform/types.h"

namespace host {

// The resource of this type and name in the module (a null instance means
// the first module loaded, the program's own); null when there is none,
// with the last error set (ERROR_INVALID_HANDLE for an unknown module,
// ERROR_RESOURCE_NAME_NOT_FOUND for a missing resource).
const Resource* LookUpResource(HINSTANCE instance, LPCWSTR name, LPCWSTR type);

// The first resource of a numbered type in the module; null when it has none.
const Resource* FirstResourceOfType(HINSTANCE instance, WORD type);

// The loaders that keep handles of their own forget them at PowerOff.
void ResetAcceleratorTables();
void ResetIcons();

}  // namespace host
