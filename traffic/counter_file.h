// The counter file: six accumulators and the day stamp on one line, and
// the links of this boot that the counters hold part of.
//
// The seven values come first, each as "%d" and one space between them,
// exactly as every reader of the file expects them:
//   dayIn dayOut monthIn monthOut totalIn totalOut dayStamp
// Up to eight links follow, three values each, every one the bit pattern
// of an unsigned 32-bit number printed as "%d", one space before each:
//   8, 11, ...   the link: its connection handle
//   9, 12, ...   the link's bytes received that the seven figures include
//   10, 13, ...  the link's bytes sent that they include
// While a session runs its link comes first; then the links that earlier
// sessions followed, the most recent first. A session that follows one of
// them again (a restart while the link stayed up, a reconnect while no
// copy ran, a retarget away and back) counts only what the link carried
// beyond those totals, so nothing is counted twice. A reader of the seven
// alone ignores the rest; a file of ten values, as older versions wrote
// during a session, names one link.
#pragma once

#include "platform/types.h"
#include "traffic/traffic_state.h"

inline constexpr char16_t kCounterFilePath[] = u"\\Windows\\info.tm";

// Writes the values as "%d", single spaces between them, to `path` with
// mode "w"; the platform's stream replaces the file whole, so that on any
// failure the old file stays as it was.
bool WriteCounterFile(LPCWSTR path, const INT* values, int count);
// Reads up to `count` values into the destinations, in order, and stops at
// the first that is not there; that one and the later ones keep what they
// held. Answers how many were read, or -1 when the file cannot be opened.
int ReadCounterFile(LPCWSTR path, INT* const* destinations, int count);
// The six accumulators and the stamp, and the links the file names.
void LoadCounters();
// Writes the counters as the display shows them, the running session's
// kilobytes included, and the links they hold part of; a first reading
// still pending is taken first. Values that equal
// what this run last wrote are not written again: a link without traffic
// costs no disk access. A failure is remembered (the calendar check writes
// again until a write succeeds) and reported once, and so is the write that
// succeeds again.
bool SaveCounterSnapshot();
