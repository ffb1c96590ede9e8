// One device, one copy: the lock on the device's files.
//
// Boot takes an exclusive lock (flock) on "device.lock" beside the device's
// files ($XDG_DATA_HOME/wenlox/device.lock) and holds it for the life of
// the process, whatever the runtime directory of the other copies says. A
// copy that finds the lock held by another process does not own the device:
// it writes none of the device's files, and tool help lists that process
// under the device's executable name (see processes.cpp), so that the
// program's own process scan ends the start. Standard error
// says so, and says why when the device's files cannot be kept at all.
#pragma once

#include <sys/types.h>

#include <string>

namespace host {

// Takes the lock for this process, making the folders it needs.
void ClaimDevice();
// True when another process holds the device.
bool DeviceHeldElsewhere();
// That process, when its id could be read from the lock file; 0 otherwise.
pid_t DeviceHolder();
// Lets go of the lock; power-off does this.
void ReleaseDevice();

std::string DeviceLockPath();

}  // namespace host
