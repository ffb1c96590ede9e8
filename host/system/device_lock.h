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
//
// A link or a FIFO in the lock file's place is removed and a lock file made
// there. When no lock can be had (no home, a data folder that cannot be
// made, a folder in the lock file's place, a file system without locks),
// the device does not start at all, and standard error says why: without
// the lock, two copies could write the same files. Standard error also
// warns once of the device's folders that others can change.
#pragma once

#include <sys/types.h>

#include <string>

namespace host {

// Takes the lock for this process, making the folders it needs; false when
// no lock can be had, true also when another process holds it.
bool ClaimDevice();
// True when another process holds the device.
bool DeviceHeldElsewhere();
// That process, when its id could be read from the lock file; 0 otherwise.
pid_t DeviceHolder();
// Lets go of the lock; power-off does this.
void ReleaseDevice();

std::string DeviceLockPath();

}  // namespace host
