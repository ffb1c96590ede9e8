// Closing a day into the history: when the calendar rolls, the day that
// the counters belonged to, and its month when that ends too, are kept in
// \Windows\history.txt with the figures the counters hold at that moment
// (a session still running counts in the day it ends, as the day counters
// do, so that a month's days add up to its month).
#pragma once

// Keeps the counters' day, and with `monthCloses` their month, in the
// history; nothing when the history is switched off (registry value
// "history" 0) or the counters belong to no day yet. Reads and writes the
// file only here, once a day: a damaged file is set aside as
// \Windows\history.txt.bad (said once) and a new one begun.
void KeepClosedDay(bool monthCloses);
