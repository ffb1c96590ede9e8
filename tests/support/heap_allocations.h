// Counting the heap allocations of the whole process: every block that
// malloc, calloc, realloc or an aligned allocation hands out, whoever asks
// for it (C++'s new, the C library, FreeType, fontconfig, Xlib), and how
// many of them are not freed yet.
//
// The counter replaces the C library's allocator entry points in the program
// that links it; under the sanitizers, which own those entry points, it
// counts through their allocation hooks instead.
#pragma once

namespace harness {

// Blocks allocated since the process started.
long HeapAllocations();
// Blocks allocated and not yet freed, less those freed that were allocated
// before the counting began: only differences tell something.
long HeapBlocksInUse();

}  // namespace harness
