// Loading a module's resources into the device, and forgetting them again.
#pragma once

#include <cstddef>

#include "host/resources/resource_module.h"
#include "platform/types.h"

namespace host {

// Makes a module of these resources; its instance handle is what the
// program's entry receives.
HINSTANCE LoadModule(const ResourceModule& resources);

// The module's icon as a desktop shows a program's: its first icon group,
// loaded as LoadIconW loads it; none when the module has no icon.
HICON LoadModuleIcon(HINSTANCE instance);

// The bytes from `data` to the end of the loaded resource that holds it (a
// template handed on by LockResource); 0 when no loaded resource holds it.
std::size_t ResourceBytesFrom(const void* data);

// Forgets every module and the handles its loaders gave out.
void ResetResources();

}  // namespace host
