// Built with the tests' heap counter into a library to preload into the
// real `wenlox` (LD_PRELOAD), which then counts every heap block the
// process asks for. SIGUSR2 writes the count so far, in decimal and a line
// end, to the file that WENLOX_ALLOCATION_REPORT names, so that
// bench/measure_resident.sh and bench/side_by_side.sh read it at the start
// and at the end of their windows without waking the program in between.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>

#include "tests/support/heap_allocations.h"

namespace {

const char* reportPath = nullptr;

// Only calls that a signal handler may make.
void WriteReport(int) {
  if (reportPath == nullptr) return;
  char text[24];
  char* end = text + sizeof(text);
  char* start = end;
  *--start = '\n';
  auto count = static_cast<unsigned long>(harness::HeapAllocations());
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
