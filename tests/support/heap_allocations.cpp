/*
 * Keeps two process-wide counters, one of allocation requests and one of live blocks, which tests
 * read through the two functions in harness. Under the address sanitizer its hooks feed them;
 * otherwise the allocator's entry points defined here do, before or after passing the call to
 * glibc.
 */
#include "tests/support/heap_allocations.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace {

// Constant initialisation makes both counters ready before any static constructor allocates.
std::atomic<long> allocations{0};
std::atomic<long> blocksInUse{0};

// Relaxed order is enough, as the counters guard no other data.
void Count() { allocations.fetch_add(1, std::memory_order_relaxed); }

void Made(const volatile void* block) {
  if (block != nullptr) blocksInUse.fetch_add(1, std::memory_order_relaxed);
}

void Freed(const volatile void* block) {
  if (block != nullptr) blocksInUse.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace

long harness::HeapAllocations() { return allocations.load(std::memory_order_relaxed); }
long harness::HeapBlocksInUse() { return blocksInUse.load(std::memory_order_relaxed); }

#if defined(__SANITIZE_ADDRESS__)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*,
                                                                            std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {

void OnAllocate(const volatile void* block, std::size_t) {
  Count();
  Made(block);
}
void OnFree(const volatile void* block) { Freed(block); }

// The variable exists for its initialiser, which installs the hooks during static initialisation.
[[maybe_unused]] const int hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);

}  // namespace

#else

// glibc's own allocator under its internal names; the entry points below
// count and hand on to it.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) noexcept {
  // Counted before the outcome is known, so a failed request counts as an allocation but not as a
  // block in use.
  Count();
  void* made = __libc_malloc(size);
  Made(made);
  return made;
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  Count();
  void* made = __libc_calloc(count, size);
  Made(made);
  return made;
}

// Growing a block in place is still a trip to the allocator. A block of no
// bytes frees the old one and answers null.
void* realloc(void* block, std::size_t size) noexcept {
  // A null block makes this an allocation. A resized or moved block leaves the number in use as it
  // was, and so does a failed resize, since the old block then stays valid.
  Count();
  void* made = __libc_realloc(block, size);
  if (block == nullptr) Made(made);
  if (block != nullptr && size == 0 && made == nullptr) Freed(block);
  return made;
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  Count();
  void* made = __libc_memalign(alignment, size);
  Made(made);
  return made;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  // Goes through memalign above, which does the counting, so nothing is counted twice.
  return memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  void* made = memalign(alignment, size);
  // Null is a failure only when bytes were asked for.
  if (made == nullptr && size != 0) return ENOMEM;
  *block = made;
  return 0;
}

void free(void* block) noexcept {
  Freed(block);
  __libc_free(block);
}
}

#endif
