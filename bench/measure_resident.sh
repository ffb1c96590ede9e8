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
space="wlx-measure-$$"
peerSpace="wlx-measure-peer-$$"
home="$(mktemp -d /var/tmp/wenlox-measure.XXXXXX)"
program=""
sender=""

cleanUp() {
  set +e
  [ -n "$sender" ] && kill "$sender" 2>/dev/null && wait "$sender" 2>/dev/null
  [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  ip netns del "$space" 2>/dev/null
  ip netns del "$peerSpace" 2>/dev/null
  rm -rf "$home"
}
trap cleanUp EXIT
trap 'exit 130' INT TERM

makeLink() {
  ip netns add "$space"
  ip netns add "$peerSpace"
  for each in "$space" "$peerSpace"; do
    ip netns exec "$each" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 \
      net.ipv6.conf.default.disable_ipv6=1
  done
  ip -n "$space" link add GPRS type veth peer name peer netns "$peerSpace"
  ip -n "$space" address add 10.203.0.1/30 dev GPRS
  ip -n "$peerSpace" address add 10.203.0.2/30 dev peer
  ip -n "$peerSpace" link set peer up
  ip -n "$space" link set GPRS up
}

# The target is GPRS; nothing else is set.
makeHome() {
  mkdir -p "$home/config/wenlox" "$home/data" "$home/cache" "$home/runtime"
  chmod 0700 "$home/runtime"
  printf '%s\n\n%s\n%s\n' 'REGEDIT4' '[HKEY_CURRENT_USER\SOFTWARE\wenlox]' \
    '"connection"=hex:47,00,50,00,52,00,53,00,00,00' >"$home/config/wenlox/registry.reg"
}

startProgram() {
  ip netns exec "$space" env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/config" \
    XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
    LD_PRELOAD="$counter" WENLOX_ALLOCATION_REPORT="$home/allocations" \
    "$binary" 2>"$home/stderr" &
  program=$!
}

startTraffic() {
  [ "$traffic" = light ] || return 0
  ip netns exec "$peerSpace" bash -c \
    'payload=$(head -c 200 /dev/zero | tr "\0" x); while sleep 1; do echo "$payload" >/dev/udp/10.203.0.1/9; done' &
  sender=$!
}

statusField() { awk -v name="$1:" '$1 == name { print $2 }' "/proc/$program/status"; }
cpuNanoseconds() { cut -d' ' -f1 "/proc/$program/schedstat"; }
ioField() { awk -v name="$1:" '$1 == name { print $2 }' "/proc/$program/io"; }
proportionalKilobytes() { awk '$1 == "Pss:" { print $2 }' "/proc/$program/smaps_rollup"; }
counterFileIdentity() { stat -c %i "$home/data/wenlox/device/Windows/info.tm" 2>/dev/null || echo 0; }

allocationsSoFar() {
  rm -f "$home/allocations"
  kill -USR2 "$program"
  for _ in $(seq 100); do
    [ -s "$home/allocations" ] && break
    sleep 0.01
  done
  cat "$home/allocations"
}

makeLink
makeHome
startProgram
startTraffic
sleep "$warmUpSeconds"
kill -0 "$program" 2>/dev/null || { echo "wenlox ended early:" >&2; cat "$home/stderr" >&2; exit 1; }

# The allocations are read first at the start and last at the end, so that
# the signals that ask for them fall outside the window of wake-ups.
allocationsAtStart="$(allocationsSoFar)"
sleep 1
switchesAtStart="$(statusField voluntary_ctxt_switches)"
cpuAtStart="$(cpuNanoseconds)"
writesAtStart="$(ioField syscw)"
residentAtStart="$(statusField VmRSS)"
ownAtStart="$(statusField RssAnon)"
proportionalAtStart="$(proportionalKilobytes)"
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
switchesAtEnd="$(statusField voluntary_ctxt_switches)"
cpuAtEnd="$(cpuNanoseconds)"
writesAtEnd="$(ioField syscw)"
residentAtEnd="$(statusField VmRSS)"
ownAtEnd="$(statusField RssAnon)"
proportionalAtEnd="$(proportionalKilobytes)"
endOfWindow="$(date +%s.%N)"
allocationsAtEnd="$(allocationsSoFar)"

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
