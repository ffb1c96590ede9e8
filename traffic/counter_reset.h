// Resetting all counters at the user's request.
#pragma once

// The six accumulators start again from 0; the running session and the day
// stamp stay. The counter file takes the zeros at once, as a snapshot (with
// the running session, if any), so that a program that ends before its next
// write does not load the old figures again.
void ResetCounters();
