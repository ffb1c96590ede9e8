// Loading a module's resources into the device, and forgetting them again.
#pragma once

#include "host/resources/resource_module.h"
#include "platform/types.h"

namespace host {

// Makes a module of these resources; its instance handle is what the
// program's entry receives.
HINSTANCE LoadModule(const ResourceModule& resources);

// The module's icon as a desktop shows a program's: its first icon group,
// loaded as LoadIconW loads it; none when the module has no icon.
HICON LoadModuleIcon(HINSTANCE instance);

// Forgets every module and the handles its loaders gave out.
void ResetResources();

}  // namespace host
