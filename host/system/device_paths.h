// Where the device's file system lies on the Linux host.
//
// The device root is $XDG_DATA_HOME/wenlox/device (by default
// $HOME/.local/share/wenlox/device), read at every call. A device path
// "\Windows\info.tm" is <root>/Windows/info.tm; a bare name lies at the root.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace host {

// $XDG_DATA_HOME/wenlox: the device root, and files the host keeps for
// itself beside it; empty without a usable home.
std::string DataFolder();
std::string DeviceRoot();
// $XDG_CACHE_HOME/wenlox (by default $HOME/.cache/wenlox): what the host
// keeps only to start faster; empty without a usable home.
std::string CacheFolder();

// The host path of a device path; none for a path that would leave the root
// (a ".." part), an empty one, or one without a usable home.
std::optional<std::string> HostPathOf(LPCWSTR devicePath);
// The same into `path`, whose room is kept from call to call: a caller that
// keeps its string (and gave it room) maps paths without allocating. False
// where HostPathOf answers none.
bool HostPathInto(LPCWSTR devicePath, std::string* path);

// Makes the directories above `hostPath` that are missing, with mode 0700;
// false with errno when one cannot be made (ENOTDIR: something else is
// in its place).
bool MakeParentDirectories(std::string_view hostPath);

}  // namespace host
