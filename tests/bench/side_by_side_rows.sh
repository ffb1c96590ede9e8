#!/usr/bin/env bash
# bench/side_by_side.sh, run for a few seconds with `sleep` as the other
# program, ends well, prints every row of its table with the figures that
# any run has (the idle ones, the memory, exec to ready) as numbers, and
# leaves neither its namespaces nor its folders behind. Skipped (77) when
# not root or without strace or perf.
# Usage: side_by_side_rows.sh SOURCE_DIR BUILD_DIR TEMPORARY_FOLDER
set -u
source="$1"
build="$2"
temporary="$3"
[ "$(id -u)" -eq 0 ] || { echo "skipped: the namespaces need root"; exit 77; }
for tool in strace perf; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool here"; exit 77; }
done
output="$temporary/side-by-side-$$.txt"
TMPDIR="$temporary" "$source/bench/side_by_side.sh" --minutes 0.2 --runs 2 --warm-up 0 --build "$build" \
  --other 'exec sleep 600' >"$output" 2>&1 &
script=$!
# Should this test be killed, the tests' clean-up removes its namespaces.
touch "$temporary/netns-wlx-side-$script" "$temporary/netns-wlx-side-peer-$script"
wait "$script"
status=$?
cat "$output"
failed=0
fail() { echo "FAILED: $*"; failed=1; }
[ "$status" -eq 0 ] || fail "side_by_side.sh ended with $status"

number='[0-9]+(\.[0-9]+)?'
any="($number|-)"
# Each row: its figure, then the columns Wenlox, other, Wenlox/other, floor,
# Wenlox/floor, as a pattern each.
while IFS='|' read -r label columns; do
  grep -Eq "^$label +$columns\$" "$output" || fail "no row '$label' like: $columns"
done <<EOR
syscalls per idle minute|$number +$number +$any +$number +$any
wake-ups per idle minute, headless|$number +$number +$any +$number +$any
CPU per idle minute, ms|$number +$number +$any +$number +$any
CPU per wake-up, us|$any +$any +$any +$any +$any
CPU per 10 s idle \(a tick\), us|$number +$number +$any +$number +$any
wake-ups that wrote, with traffic|$number +$number +$any +$number +$any
one write: fsyncs and fdatasyncs|$any +$any +$any +$any +$any
one write: renames|$any +$any +$any +$any +$any
one write: mkdirs|$any +$any +$any +$any +$any
one write: stats|$any +$any +$any +$any +$any
one write: bytes of write calls to files|$any +$any +$any +$any +$any
one write: bytes to disk|$any +$any +$any +$any +$any
allocations per tick, first minutes, idle|$number +- +- +- +-
allocations per tick, with traffic|$number +- +- +- +-
private memory \(RssAnon\), kB|$number +$number +$number +$number +$number
peak resident \(VmHWM\), kB|$number +$number +$number +$number +$number
exec to ready, median, ms|$number +$number +$number +$number +$number
exec to ready, least, ms|$number +$number +$number +$number +$number
exec to ready, most, ms|$number +$number +$number +$number +$number
X11 view 240x320 zoom 2: RssAnon, kB|$any +- +- +- +-
X11 view 240x320 zoom 2: VmHWM, kB|$any +- +- +- +-
EOR

for space in "wlx-side-$script" "wlx-side-peer-$script"; do
  ! ip netns list | grep -qw "$space" || fail "namespace $space is left"
done
left="$(find "$temporary" -maxdepth 1 -name 'wenlox-side-by-side.*')"
[ -z "$left" ] || fail "folders are left: $left"
rm -f "$output" "$temporary/netns-wlx-side-$script" "$temporary/netns-wlx-side-peer-$script"
exit "$failed"
