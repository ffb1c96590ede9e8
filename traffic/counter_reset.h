// Resetting all counters at the user's request.
#pragma once

// The six accumulators start again from 0; the running session and the day
// stamp stay. The counter file takes the zeros at once, so that a program
// that ends before its next write does not load the old figures again: the
// snapshot while online, the accumulators with the day stamp while offline.
void ResetCounters();
