// The machine's floor for a program that sleeps between ticks: nothing but a
// blocking ppoll with a 10-second timeout, again and again. What one of its
// wake-ups costs (CPU, system calls) is the least that any resident program
// pays for one on this machine; bench/side_by_side.sh measures it beside
// Wenlox. Only the C library is linked, so that its start and its memory
// are the loader's and the kernel's alone. It ends on any signal that ends
// a process by default (SIGTERM).
#include <poll.h>

#include <ctime>

int main() {
  const timespec tick{10, 0};
  for (;;) ppoll(nullptr, 0, &tick, nullptr);
}
