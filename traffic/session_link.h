// What the session counts of the link it follows: the link's readings, what
// they add to the day, month and all-time counters, and which links of this
// boot the counters hold part of.
//
// The counters hold every byte of a link once: a session that follows a
// link they hold part of (a restart of the program while the link stayed
// up, a reconnect while no copy ran, a retarget away and back) counts only
// what the link carried beyond the totals they hold.
#pragma once

#include "platform/ras.h"
#include "platform/types.h"
#include "traffic/traffic_state.h"

// The session follows `link` from here, at the totals of `statistics`,
// which wait for the next poll (the Session figures stay 0 until then).
// Held links of the same entry that are no longer active are let go: the
// interface's life has passed on to this one, and they do not come back.
void FollowLink(const RASCONN& link, const RAS_STATS& statistics);
// Counts a pending first reading beyond the totals that the counters held
// of the link; nothing when none is pending.
void TakeFirstReading();
// Counts what the link carried since its last reading. A total that went
// back wrapped at 2^32 when the bytes of a wrap are plausible in the time
// since the last reading at `maxrate` Mbit/s; otherwise its counter started
// again, and counting goes on from its new value (said in the log).
void TakeReading(const RAS_STATS& statistics);
// Adds the session's whole kilobytes to the counters, notes how far they
// hold its link, and follows no link any more.
void FoldSession();
// The followed link and its totals that the counters hold with the
// session's whole kilobytes added, as a snapshot writes them; the rest of a
// kilobyte is left to a later session of the link.
HeldLink FollowedLinkAsWritten();
// Adds kilobytes to the day, month and all-time counters of each direction,
// in the day and month of this moment.
void AddToCounters(DWORD receivedKb, DWORD sentKb);
