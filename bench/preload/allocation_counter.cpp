// A library to preload into the real `wenlox` (LD_PRELOAD), counting every
// heap block that the process asks for: malloc, calloc, realloc and the
// aligned allocations, whoever calls them (C++'s new, the C library,
// FreeType, fontconfig, Xlib). SIGUSR2 writes the count so far, in decimal
// and a line end, to the file that WENLOX_ALLOCATION_REPORT names, so that
// bench/measure_resident.sh reads it at the start and at the end of its
// window without waking the program in between.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace {

std::atomic<unsigned long> allocations{0};
const char* reportPath = nullptr;

void Count() { allocations.fetch_add(1, std::memory_order_relaxed); }

// Only calls that a signal handler may make.
void WriteReport(int) {
  if (reportPath == nullptr) return;
  char text[24];
  char* end = text + sizeof(text);
  char* start = end;
  *--start = '\n';
  unsigned long count = allocations.load(std::memory_order_relaxed);
  do {
    *--start = static_cast<char>('0' + count % 10);
    count /= 10;
  } while (count != 0);
  const int file = open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) return;
  (void)!write(file, start, static_cast<std::size_t>(end - start));
  close(file);
}

[[gnu::constructor]] void InstallReport() {
  reportPath = std::getenv("WENLOX_ALLOCATION_REPORT");
  struct sigaction action {};
  action.sa_handler = WriteReport;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR2, &action, nullptr);
}

}  // namespace

// glibc's own allocator under its internal names; the entry points below
// count and hand on to it.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) noexcept {
  Count();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  Count();
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  Count();
  return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  Count();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  Count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  Count();
  *block = __libc_memalign(alignment, size);
  return *block != nullptr ? 0 : ENOMEM;
}
}
