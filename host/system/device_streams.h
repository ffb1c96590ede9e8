// The device's file streams (platform/files.h), which the host keeps for
// the run.
#pragma once

#include <cstddef>

namespace host {

// What a stream for writing holds before it writes to its file: one write
// for a file of the device that is no larger.
inline constexpr std::size_t kStreamBufferBytes = 16384;

namespace files {

// Closes the streams still open, as the end of the process does; power-off
// calls it.
void CloseOpenStreams();

}  // namespace files

}  // namespace host
