#!/usr/bin/env bash
# What the resident program costs the machine: runs the real `wenlox`
# headless for a while in a network namespace of its own, its target a veth
# link named GPRS whose other end is in a second namespace, and prints:
#
#   wake-ups per minute     voluntary context switches of the process
#   CPU per tick            the process's time on a CPU, over its 10 s ticks
#   allocations per tick    heap blocks asked for by the whole process (the
#                           preloaded counter of the build), over its ticks
#   write calls             write system calls of the process
#   counter file writes     how often the counter file was replaced
#   resident memory         VmRSS at the start and at the end, of it the
#                           process's own pages (RssAnon), and its share of
#                           the pages it shares with other processes (PSS:
#                           the shared libraries' pages count divided among
#                           their users)
#
# The window opens once the program has run for the warm-up (its first
# calendar check and snapshot behind it), so that start-up is not in it.
# A warm-up of eleven minutes also leaves out the first drawing of every
# digit of the taskbar's clock, whose glyphs are made once.
#
#   bench/measure_resident.sh [--minutes N] [--traffic none|light] [--build DIR]
#                             [--warm-up SECONDS]
#
# Light traffic is one datagram of 200 bytes a second from the far end to
# GPRS (whose answers, ICMP, go back), so that the counters move by a
# kilobyte every few seconds and every calendar check writes. Needs root
# (network namespaces); everything it makes goes when it ends, also when it
# fails or is interrupted. The home lies on disk, not in memory, so that
# the counter file's writes cost their fsyncs as they would for a user.
set -euo pipefail

minutes=10
warmUpSeconds=65
traffic=light
build="$(cd "$(dirname "$0")/.." && pwd)/build"
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes="$2"; shift 2 ;;
    --traffic) traffic="$2"; shift 2 ;;
    --build) build="$(cd "$2" && pwd)"; shift 2 ;;
    --warm-up) warmUpSeconds="$2"; shift 2 ;;
    *) echo "usage: $0 [--minutes N] [--traffic none|light] [--build DIR] [--warm-up SECONDS]" >&2
       exit 2 ;;
  esac
done
case "$traffic" in none | light) ;; *) echo "traffic is none or light" >&2; exit 2 ;; esac
[ "$(id -u)" -eq 0 ] || { echo "measure_resident.sh needs root for its network namespaces" >&2; exit 1; }
binary="$build/wenlox"
counter="$build/bench/libwenlox_allocation_counter.so"
for needed in "$binary" "$counter"; do
  [ -e "$needed" ] || { echo "missing $needed: build first (cmake --build build)" >&2; exit 1; }
done

readonly tickSeconds=10
# shellcheck source=bench/support/measuring.sh
source "$(dirname "$0")/support/measuring.sh"
space="wlx-measure-$$"
peerSpace="wlx-measure-peer-$$"
home=""
makeFolder home wenlox-measure
program=""

startProgram() {
  ip netns exec "$space" env -i "${wenloxVariables[@]}" \
    LD_PRELOAD="$counter" WENLOX_ALLOCATION_REPORT="$home/allocations" \
    "$binary" 2>"$home/stderr" &
  program=$!
  remember "$program"
}

statusField() { statusSum "$1" "$program"; }
proportionalKilobytes() { awk '$1 == "Pss:" { print $2 }' "/proc/$1/smaps_rollup"; }
counterFileIdentity() { stat -c %i "$home/data/wenlox/device/Windows/info.tm" 2>/dev/null || echo 0; }

makeLink "$space" "$peerSpace"
makeWenloxHome "$home"
startProgram
[ "$traffic" = light ] && startTraffic "$peerSpace"
sleep "$warmUpSeconds"
kill -0 "$program" 2>/dev/null || { echo "wenlox ended early:" >&2; cat "$home/stderr" >&2; exit 1; }

# The allocations are read first at the start and last at the end, so that
# the signals that ask for them fall outside the window of wake-ups.
allocationsAtStart="$(allocationsSoFar "$program" "$home/allocations")"
sleep 1
switchesAtStart="$(wakeUps "$program")"
cpuAtStart="$(cpuNanoseconds "$program")"
writesAtStart="$(ioSum syscw "$program")"
residentAtStart="$(statusField VmRSS)"
ownAtStart="$(statusField RssAnon)"
proportionalAtStart="$(proportionalKilobytes "$program")"
startSeconds="$(date +%s.%N)"
replacements=0
lastFile="$(counterFileIdentity)"
endSeconds=$(( $(date +%s) + minutes * 60 ))
while [ "$(date +%s)" -lt "$endSeconds" ]; do
  sleep 1
  file="$(counterFileIdentity)"
  [ "$file" != "$lastFile" ] && replacements=$((replacements + 1))
  lastFile="$file"
done
switchesAtEnd="$(wakeUps "$program")"
cpuAtEnd="$(cpuNanoseconds "$program")"
writesAtEnd="$(ioSum syscw "$program")"
residentAtEnd="$(statusField VmRSS)"
ownAtEnd="$(statusField RssAnon)"
proportionalAtEnd="$(proportionalKilobytes "$program")"
endOfWindow="$(date +%s.%N)"
allocationsAtEnd="$(allocationsSoFar "$program" "$home/allocations")"

# Prints the figure that awk works out of the named values.
figure() {
  local expression="$1"
  shift
  awk "$@" -v tick="$tickSeconds" -v start="$startSeconds" -v end="$endOfWindow" \
    "BEGIN { elapsed = end - start; ticks = elapsed / tick; printf \"%.1f\", $expression }"
}

printf 'wenlox headless, %s minutes after %s s, traffic %s, target GPRS (veth)\n' "$minutes" "$warmUpSeconds" "$traffic"
printf 'voluntary wake-ups per minute  %s\n' \
  "$(figure '(last - first) * 60 / elapsed' -v first="$switchesAtStart" -v last="$switchesAtEnd")"
printf 'CPU per tick                   %s us\n' \
  "$(figure '(last - first) / 1000 / ticks' -v first="$cpuAtStart" -v last="$cpuAtEnd")"
printf 'allocations per tick           %s\n' \
  "$(figure '(last - first) / ticks' -v first="$allocationsAtStart" -v last="$allocationsAtEnd")"
printf 'write calls in the window      %d\n' "$((writesAtEnd - writesAtStart))"
printf 'counter file writes            %d\n' "$replacements"
printf 'resident memory                %s kB at the start, %s kB at the end\n' \
  "$residentAtStart" "$residentAtEnd"
printf '  of it its own (RssAnon)      %s kB at the start, %s kB at the end\n' \
  "$ownAtStart" "$ownAtEnd"
printf '  its share (PSS)              %s kB at the start, %s kB at the end\n' \
  "$proportionalAtStart" "$proportionalAtEnd"
