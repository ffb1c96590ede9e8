// Counting the heap allocations of the whole process: every block that
// malloc, calloc, realloc or an aligned allocation hands out, whoever asks
// for it (C++'s new, the C library, FreeType, fontconfig, Xlib).
//
// The counter replaces the C library's allocator entry points in the program
// that links it; under the sanitizers, which own those entry points, it
// counts through their allocation hooks instead.
#pragma once

namespace harness {

// Blocks allocated since the process started.
long HeapAllocations();

}  // namespace harness
