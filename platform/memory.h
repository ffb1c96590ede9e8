// Local memory of the platform's core library.
#pragma once

#include <cstddef>

#include "platform/types.h"

inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;  // fixed and zero-filled

// A block of `bytes` (LMEM_ZEROINIT: zero-filled); null when there is not
// enough memory.
void* LocalAlloc(UINT flags, std::size_t bytes);
// Frees a block of LocalAlloc; answers null.
void* LocalFree(void* memory);
