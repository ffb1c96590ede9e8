// LocalAlloc and LocalFree over the C library's heap.
#include <cstdlib>
#include <cstring>

#include "platform/memory.h"

void* LocalAlloc(UINT flags, std::size_t bytes) {
  // A block of no bytes is still a block of its own, as on the device.
  void* memory = std::malloc(bytes == 0 ? 1 : bytes);
  if (memory == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (flags & LMEM_ZEROINIT) std::memset(memory, 0, bytes);
  return memory;
}

void* LocalFree(void* memory) {
  std::free(memory);
  return nullptr;
}
