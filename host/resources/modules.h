// Loading a module's resources into the device, and forgetting them again.
#pragma once

#include "host/resources/resource_module.h"
#include "platform/types.h"

namespace host {

// Makes a module of these resources; its instance handle is what the
// program's entry receives.
HINSTANCE LoadModule(const ResourceModule& resources);

// Forgets every module and the handles its loaders gave out.
void ResetResources();

}  // namespace host
