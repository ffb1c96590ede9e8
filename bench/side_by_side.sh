#!/usr/bin/env bash
# Wenlox beside another resident program and beside the machine's floor,
# measured the same way in one run: all of them in one network namespace,
# watching the same veth link GPRS, whose far end, in a second namespace,
# sends light traffic in the second half of the watch (one datagram of 200
# bytes a second). For each program it prints:
#
#   syscalls per idle minute    system calls of the whole tree, counted by
#                               perf (raw_syscalls:sys_enter), which stops
#                               nothing and wakes nobody
#   wake-ups per idle minute    voluntary context switches of every thread
#   CPU per idle minute, per wake-up and per 10 s (a tick): time on a CPU in
#                               user and kernel mode (schedstat)
#   one write                   a wake-up, from one wait to the next, that
#                               wrote or renamed or synced a file, in the
#                               half with traffic (Wenlox's are the calendar
#                               ticks' snapshots): how many there were, and
#                               for one of them its fsyncs and fdatasyncs,
#                               renames, mkdirs, stats and the bytes of its
#                               write calls to files (strace), and its bytes
#                               to disk (write_bytes of /proc/PID/io)
#   allocations per tick        Wenlox's heap blocks, counted in a second
#                               copy of its own (home apart, the counter
#                               preloaded), so that the counter's library and
#                               what it loads weigh on none of the watched
#                               copy's figures: from before its first tick to
#                               the end of the idle half (the warm-up's first
#                               calendar check in it), and in the half with
#                               traffic
#   private memory, peak        RssAnon at the end of the idle half, VmHWM
#                               at the end of the watch
#   exec to ready               from the exec to the first blocking wait,
#                               the median of --runs starts, and the range
#   X11 view                    Wenlox in its view on an Xvfb of its own,
#                               240x320 at zoom 2: RssAnon and VmHWM at the
#                               end of the idle half (when Xvfb is there)
#
# with the ratios of Wenlox to the other program and to the floor.
#
# The floor is build/bench/wake_up_floor, a program that does nothing but
# a blocking ppoll with a 10 s timeout. The other program is the command
# given, run by bash with the environment emptied but for PATH, HOME and
# OTHER_HOME, a fresh folder of the run's own for its configuration and
# data (the same for every start), and OTHER_INTERFACE, the link's name
# (GPRS). It must stay in the foreground, so that it and what it starts
# are the tree measured; a shell that runs it counts for nothing but its
# own few pages.
#
# "Ready" is the same for every program: strace --seccomp-bpf -f -ttt
# watches only execve and the waits (ppoll, poll, epoll_wait, epoll_pwait,
# epoll_pwait2, select, pselect6, nanosleep, clock_nanosleep), so it stops
# the program at its exec and at its waits and nowhere else; from the entry
# of the last exec before it (the program's own, not that of a shell that
# runs it) to the entry of the first wait whose timeout is not zero. The
# floor's figure is what the loader, the kernel and strace's few stops take.
#
#   bench/side_by_side.sh [--minutes N] [--other COMMAND] [--runs N]
#                         [--warm-up SECONDS] [--build DIR]
#
# --minutes is the whole watch, half idle and half with traffic (default 10;
# a fraction, e.g. 0.2, for a check); --runs the starts for exec to ready
# (default 20). The watch opens once the programs have run for the warm-up
# (default 65 s), so that Wenlox's first calendar check, which writes a
# snapshot, falls outside the idle half; its allocations are counted from
# before its first tick all the same. Needs root (the namespaces), strace and perf; installs
# nothing. Everything it makes (namespaces, the veth, folders, processes)
# goes when it ends, also when it fails or is interrupted. Its folders lie
# in TMPDIR, else in /var/tmp: on disk, so that a write costs its fsyncs as
# it would for a user.
set -euo pipefail

minutes=10
warmUpSeconds=65
runs=20
other=""
source="$(cd "$(dirname "$0")/.." && pwd)"
build="$source/build"
usage="usage: $0 [--minutes N] [--other COMMAND] [--runs N] [--warm-up SECONDS] [--build DIR]"
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
  case "$1" in
    --minutes) minutes="$2" ;;
    --other) other="$2" ;;
    --runs) runs="$2" ;;
    --warm-up) warmUpSeconds="$2" ;;
    --build) build="$(cd "$2" && pwd)" ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift 2
done
awk -v m="$minutes" 'BEGIN { exit !(m ~ /^[0-9]*\.?[0-9]+$/ && m > 0) }' ||
  { echo "--minutes is a number above 0" >&2; exit 2; }
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "--runs is a whole number above 0" >&2; exit 2; }
[[ "$warmUpSeconds" =~ ^[0-9]+$ ]] || { echo "--warm-up is a whole number of seconds" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "side_by_side.sh needs root for its network namespaces" >&2; exit 1; }
for tool in strace perf ip; do
  command -v "$tool" >/dev/null || { echo "side_by_side.sh needs $tool" >&2; exit 1; }
done
binary="$build/wenlox"
counter="$build/bench/libwenlox_allocation_counter.so"
floor="$build/bench/wake_up_floor"
for needed in "$binary" "$counter" "$floor"; do
  [ -e "$needed" ] || { echo "missing $needed: build first (scripts/build.sh)" >&2; exit 1; }
done

# shellcheck source=bench/support/measuring.sh
source "$source/bench/support/measuring.sh"

readonly waitCalls=ppoll,poll,epoll_wait,epoll_pwait,epoll_pwait2,select,pselect6,nanosleep,clock_nanosleep
readonly fileCalls=fsync,fdatasync,rename,renameat,renameat2,mkdir,mkdirat,stat,lstat,fstat,newfstatat,statx,write,pwrite64,writev,pwritev,pwritev2
commit="$(git -C "$source" describe --always --dirty 2>/dev/null || echo 'no git')"
halfSeconds="$(awk -v m="$minutes" 'BEGIN { printf "%.1f", m * 30 }')"
space="wlx-side-$$"
peerSpace="wlx-side-peer-$$"
folder=""
makeFolder folder wenlox-side-by-side
otherHome="$folder/other"
viewHome="$folder/view"
countedHome="$folder/counted"
programs=(floor wenlox)
[ -n "$other" ] && programs+=(other)
declare -A value process

# The words that start program NAME in the namespace, in the array `line`:
# its environment, then WORDS (strace's, or more of the environment), then
# the program. NAME is floor, wenlox, other, or counted: Wenlox with the
# allocation counter preloaded.
programLine() {
  local name="$1"
  shift
  case "$name" in
    floor) line=(env -i PATH="$PATH" "$@" "$floor") ;;
    wenlox) line=(env -i "${wenloxVariables[@]}" "$@" "$binary") ;;
    counted) line=(env -i "${wenloxVariables[@]}" LD_PRELOAD="$counter"
      WENLOX_ALLOCATION_REPORT="$folder/allocations" "$@" "$binary") ;;
    other) line=(env -i PATH="$PATH" HOME="$otherHome" OTHER_HOME="$otherHome"
      OTHER_INTERFACE=GPRS "$@" bash -c "$other") ;;
  esac
}

# The awk function that reads strace -f -ttt's lines as whole calls: true for
# a call, with `pid`, `start` (the time of its entry), `name` and `text` (the
# call with its return, the parts of an interrupted one joined).
# shellcheck disable=SC2016
readonly callReader='
function zeroTimeout() {
  if (text ~ /tv_sec=0, tv_[nu]sec=0\}/) return 1
  if (name == "epoll_pwait") return text ~ /, [0-9]+, 0, (NULL|\[|\{)/
  return text ~ /, 0\) += /
}
function call(   rest) {
  pid = $1; rest = $0; sub(/^[0-9]+ +[0-9.]+ +/, "", rest)
  if (rest ~ /^<\.\.\. /) {
    if (!(pid in opened)) return 0
    text = opened[pid] rest; start = openedAt[pid]; delete opened[pid]
  } else if (rest ~ /<unfinished \.\.\.>$/) {
    opened[pid] = rest; openedAt[pid] = $2; return 0
  } else if (rest ~ /^[a-z_0-9]+\(/) {
    text = rest; start = $2
  } else return 0
  name = text; sub(/\(.*/, "", name)
  return 1
}
BEGIN { count = split(waits, names, ","); for (i = 1; i <= count; i++) isWait[names[i]] = 1 }'

# Seconds from the exec to the first blocking wait, in the strace log LOG.
readyAfterExec() {
  awk -v waits="$waitCalls" "$callReader"'
    !call() { next }
    name == "execve" && text ~ /\) += 0/ { execAt = start; next }
    execAt != "" && (name in isWait) && !zeroTimeout() { printf "%.6f\n", start - execAt; exit }' "$1"
}

# One start of program NAME under strace, ended once it waits; prints its
# exec to ready in seconds (nothing when it never waited). It waits once its
# log has a blocking wait and has not grown for 0.1 s: a wait whose timeout
# shows only at its return is judged by the whole log, once it has ended.
readyOnce() {
  local name="$1" log="$folder/ready-$1.log" tracer size=-1 still=0
  programLine "$name" strace --seccomp-bpf -f -ttt -e trace="execve,$waitCalls" -o "$log"
  ip netns exec "$space" "${line[@]}" >/dev/null 2>>"$folder/$name.stderr" &
  tracer=$!
  remember "$tracer"
  for _ in $(seq 1000); do
    sleep 0.01
    alive "$tracer" || break
    local now
    now="$(stat -c %s "$log" 2>/dev/null || echo 0)"
    if [ "$now" = "$size" ]; then still=$((still + 1)); else still=0 size="$now"; fi
    [ "$still" -ge 10 ] && [ -n "$(readyAfterExec "$log")" ] && break
  done
  endTree "$tracer"
  readyAfterExec "$log"
}

# The median, the least and the most of seconds read one a line, in ms.
medianAndRange() {
  sort -n | awk 'NF { v[++n] = $1 }
    END { if (n == 0) exit
          m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
          printf "%.2f %.2f %.2f\n", m * 1000, v[1] * 1000, v[n] * 1000 }'
}

# The starts run in this shell, not in a subshell, so that an interrupted
# one is ended with the rest.
measureReady() {
  local name figures times
  for name in "${programs[@]}"; do
    times="$folder/ready-times-$name"
    for _ in $(seq "$runs"); do readyOnce "$name" >>"$times"; done
    figures="$(medianAndRange <"$times")"
    [ -n "$figures" ] || continue
    read -r "value[ready,$name]" "value[readyLeast,$name]" "value[readyMost,$name]" <<<"$figures"
  done
}

# Starts program NAME for the watch; WORDS go into its environment.
startForWatch() {
  local name="$1"
  shift
  programLine "$name" "$@"
  ip netns exec "$space" "${line[@]}" >/dev/null 2>"$folder/$name.stderr" &
  process[$name]=$!
  remember "${process[$name]}"
}

# Wenlox in its view on an Xvfb of its own, when there is one; its process
# in process[view].
startView() {
  command -v Xvfb >/dev/null || return 0
  ip netns exec "$space" Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 \
    3>"$folder/display" >/dev/null 2>&1 &
  remember $!
  for _ in $(seq 100); do
    [ -s "$folder/display" ] && break
    sleep 0.1
  done
  [ -s "$folder/display" ] || return 0
  makeWenloxHome "$viewHome"
  ip netns exec "$space" env -i "${wenloxVariables[@]}" DISPLAY=":$(cat "$folder/display")" \
    WENLOX_SCREEN=240x320 WENLOX_ZOOM=2 "$binary" >/dev/null 2>"$folder/view.stderr" &
  process[view]=$!
  remember "${process[view]}"
}

# A second Wenlox, the allocation counter preloaded, that counts the heap
# blocks the watched one asks for; its process in process[counted].
startCounted() {
  makeWenloxHome "$countedHome"
  startForWatch counted
}

# Ends the run when a program of the watch has ended before its end.
checkRunning() {
  local name
  for name in "${programs[@]}" counted ${process[view]:+view}; do
    alive "${process[$name]}" && continue
    echo "$name ended early:" >&2
    tail -n 20 "$folder/$name.stderr" >&2
    exit 1
  done
}

# The idle half: system calls (perf), wake-ups and CPU of every program;
# then its private memory, and the view's. The system calls are counted
# over perf's own time, from its start to its end.
measureIdle() {
  local name counted started ended
  declare -A counting wakeUpsBefore cpuBefore
  counted="$(date +%s.%N)"
  for name in "${programs[@]}"; do
    perf stat -e raw_syscalls:sys_enter -x, -o "$folder/syscalls-$name" \
      -p "$(processTree "${process[$name]}" | paste -sd,)" 2>/dev/null &
    counting[$name]=$!
    remember "${counting[$name]}"
  done
  sleep 0.5
  for name in "${programs[@]}"; do
    wakeUpsBefore[$name]="$(wakeUps "${process[$name]}")"
    cpuBefore[$name]="$(cpuNanoseconds "${process[$name]}")"
  done
  started="$(date +%s.%N)"
  sleep "$halfSeconds"
  ended="$(date +%s.%N)"
  for name in "${programs[@]}"; do
    idleFigures "$name" "$started" "$ended" "${wakeUpsBefore[$name]}" "${cpuBefore[$name]}" \
      "$(wakeUps "${process[$name]}")" "$(cpuNanoseconds "${process[$name]}")"
    value[private,$name]="$(statusSum RssAnon "${process[$name]}")"
  done
  for name in "${programs[@]}"; do kill -INT "${counting[$name]}"; done
  ended="$(date +%s.%N)"
  for name in "${programs[@]}"; do
    wait "${counting[$name]}" || true
    # perf says "<not counted>" of a program that never ran in its time.
    value[syscalls,$name]="$(awk -F, -v started="$counted" -v ended="$ended" \
      '$3 ~ /sys_enter/ { printf "%.1f", ($1 ~ /^[0-9]+$/ ? $1 : 0) * 60 / (ended - started) }' \
      "$folder/syscalls-$name")"
  done
  [ -n "${process[view]:-}" ] || return 0
  value[viewPrivate,wenlox]="$(statusSum RssAnon "${process[view]}")"
  value[viewPeak,wenlox]="$(statusSum VmHWM "${process[view]}")"
}

# The idle figures of program NAME out of its wake-ups and CPU at the start
# and at the end of the window.
idleFigures() {
  local name="$1" figures
  figures="$(awk -v started="$2" -v ended="$3" -v wakeUpsBefore="$4" -v cpuBefore="$5" \
    -v wakeUpsAfter="$6" -v cpuAfter="$7" 'BEGIN {
      minutes = (ended - started) / 60; wakeUps = wakeUpsAfter - wakeUpsBefore
      cpu = (cpuAfter - cpuBefore) / 1000
      printf "%.1f %.3f %s %.0f\n", wakeUps / minutes, cpu / minutes / 1000,
        (wakeUps > 0 ? sprintf("%.0f", cpu / wakeUps) : "-"), cpu / (minutes * 6) }')"
  read -r "value[wakeUps,$name]" "value[cpuMinute,$name]" "value[cpuWakeUp,$name]" \
    "value[cpuTick,$name]" <<<"$figures"
}

# The half with traffic: every program's calls that write, traced with
# their waits, and its bytes to disk.
measureWrites() {
  local name pids
  declare -A tracing diskBefore
  startTraffic "$peerSpace"
  for name in "${programs[@]}"; do
    pids="$(processTree "${process[$name]}" | sed 's/^/-p /' | paste -sd' ')"
    # shellcheck disable=SC2086
    strace -f -ttt -y -e trace="$waitCalls,$fileCalls" -o "$folder/writes-$name" $pids 2>/dev/null &
    tracing[$name]=$!
    remember "${tracing[$name]}"
    diskBefore[$name]="$(ioSum write_bytes "${process[$name]}")"
  done
  sleep "$halfSeconds"
  for name in "${programs[@]}"; do
    writeFigures "$name" $(($(ioSum write_bytes "${process[$name]}") - ${diskBefore[$name]}))
    kill -INT "${tracing[$name]}"
    wait "${tracing[$name]}" || true
    value[peak,$name]="$(statusSum VmHWM "${process[$name]}")"
  done
}

# The figures of program NAME's writing wake-ups out of its trace, with
# DISK bytes to disk in the window.
writeFigures() {
  local name="$1" disk="$2" figures
  figures="$(awk -v waits="$waitCalls" -v disk="$disk" "$callReader"'
    function endWakeUp(p,   kind) {
      if (wrote[p]) { wakeUps++; for (kind in kinds) total[kind] += part[p, kind] }
      for (kind in kinds) part[p, kind] = 0
      wrote[p] = 0
    }
    function per(kind) { return wakeUps ? sprintf("%.1f", total[kind] / wakeUps) : "-" }
    BEGIN { split("fsyncs renames mkdirs stats bytes", list, " "); for (i in list) kinds[list[i]] = 1 }
    !call() { next }
    name in isWait { endWakeUp(pid); next }
    name ~ /^f(data)?sync$/ { part[pid, "fsyncs"]++; wrote[pid] = 1; next }
    name ~ /^rename/ { part[pid, "renames"]++; wrote[pid] = 1; next }
    name ~ /^mkdir/ { part[pid, "mkdirs"]++; next }
    name ~ /stat/ { part[pid, "stats"]++; next }
    name ~ /^p?write/ && text ~ /^[a-z0-9]+\([0-9]+<\// {
      bytes = text; sub(/.*\) += /, "", bytes)
      if (bytes + 0 > 0) { part[pid, "bytes"] += bytes; wrote[pid] = 1 }
    }
    END {
      for (p in wrote) endWakeUp(p)
      printf "%d %s %s %s %s %s %s\n", wakeUps, per("fsyncs"), per("renames"), per("mkdirs"),
        per("stats"), per("bytes"), wakeUps ? sprintf("%.0f", disk / wakeUps) : "-"
    }' "$folder/writes-$name")"
  read -r "value[writingWakeUps,$name]" "value[fsyncs,$name]" "value[renames,$name]" \
    "value[mkdirs,$name]" "value[stats,$name]" "value[bytes,$name]" "value[disk,$name]" <<<"$figures"
}

# The figure KEY of program NAME, "-" where there is none.
figure() { echo "${value[$1,$2]:--}"; }

# NUMERATOR / DENOMINATOR to two decimals, "-" unless both are numbers and
# the second is not 0.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    number = "^[0-9]*\\.?[0-9]+$"
    if (a ~ number && b ~ number && b > 0) printf "%.2f", a / b; else printf "-" }'
}

readonly rows="syscalls|syscalls per idle minute
wakeUps|wake-ups per idle minute, headless
cpuMinute|CPU per idle minute, ms
cpuWakeUp|CPU per wake-up, us
cpuTick|CPU per 10 s idle (a tick), us
writingWakeUps|wake-ups that wrote, with traffic
fsyncs|one write: fsyncs and fdatasyncs
renames|one write: renames
mkdirs|one write: mkdirs
stats|one write: stats
bytes|one write: bytes of write calls to files
disk|one write: bytes to disk
allocationsIdle|allocations per tick, first minutes, idle
allocationsTraffic|allocations per tick, with traffic
private|private memory (RssAnon), kB
peak|peak resident (VmHWM), kB
ready|exec to ready, median, ms
readyLeast|exec to ready, least, ms
readyMost|exec to ready, most, ms
viewPrivate|X11 view 240x320 zoom 2: RssAnon, kB
viewPeak|X11 view 240x320 zoom 2: VmHWM, kB"

row() { printf '%-42s %10s %10s %8s %10s %8s\n' "$@"; }

printTable() {
  local key label wenlox otherFigure floorFigure
  printf 'Wenlox, the other program and the floor side by side: %s minutes on veth GPRS after\n' "$minutes"
  printf '  %s s, half idle, half with traffic; other: %s\n' "$warmUpSeconds" "${other:-none given}"
  printf 'machine: %s processors, %s, kernel %s; build %s (%s)\n' "$(nproc)" \
    "$(awk -F': ' '$1 ~ /^model name/ { print $2; exit }' /proc/cpuinfo)" "$(uname -r)" \
    "$build" "$commit"
  row figure Wenlox other W/other floor W/floor
  while IFS='|' read -r key label; do
    wenlox="$(figure "$key" wenlox)"
    otherFigure="$(figure "$key" other)"
    floorFigure="$(figure "$key" floor)"
    row "$label" "$wenlox" "$otherFigure" "$(ratio "$wenlox" "$otherFigure")" \
      "$floorFigure" "$(ratio "$wenlox" "$floorFigure")"
  done <<<"$rows"
  printf 'exec to ready: %s starts each under strace --seccomp-bpf, which stops a program only\n' "$runs"
  printf '  at its exec and its waits; the floor'"'"'s figure is the loader'"'"'s, the kernel'"'"'s and strace'"'"'s.\n'
  printf 'one write: a wake-up that wrote, renamed or synced a file; Wenlox'"'"'s are its snapshots.\n'
  [ -n "${process[view]:-}" ] || printf 'X11 view: no Xvfb here.\n'
}

makeLink "$space" "$peerSpace"
mkdir "$otherHome"
makeWenloxHome "$folder/wenlox"
measureReady
for name in "${programs[@]}"; do startForWatch "$name"; done
startView
startCounted
# Every program has started and sleeps before its first tick.
sleep 3
checkRunning
readyAt="$(date +%s.%N)"
allocationsAtReady="$(allocationsSoFar "${process[counted]}" "$folder/allocations")"
sleep "$warmUpSeconds"
checkRunning
measureIdle
idleEnded="$(date +%s.%N)"
allocationsIdle="$(allocationsSoFar "${process[counted]}" "$folder/allocations")"
measureWrites
checkRunning
trafficEnded="$(date +%s.%N)"
allocationsTraffic="$(allocationsSoFar "${process[counted]}" "$folder/allocations")"
value[allocationsIdle,wenlox]="$(awk -v a="$allocationsAtReady" -v b="$allocationsIdle" \
  -v started="$readyAt" -v ended="$idleEnded" 'BEGIN { printf "%.2f", (b - a) * 10 / (ended - started) }')"
value[allocationsTraffic,wenlox]="$(awk -v a="$allocationsIdle" -v b="$allocationsTraffic" \
  -v started="$idleEnded" -v ended="$trafficEnded" 'BEGIN { printf "%.2f", (b - a) * 10 / (ended - started) }')"
printTable
