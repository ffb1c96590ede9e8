#!/usr/bin/env bash
# Writes linux/start_up_order.txt: the functions of `wenlox` that its start
# and its first ticks run, headless and in its X11 view, one symbol a line in
# the order they first ran. The release link lays them out first and side by
# side, so that the few pages of code a resident copy runs lie together
# instead of across the whole binary: the kernel maps a program's code 64 kB
# around each page it faults in, and start-up's scattered calls once made
# nearly every such stretch resident.
#
#   tools/start_up_order.sh [BUILD_DIR]
#
# Runs the build's `wenlox` (default build/) under valgrind's callgrind, in a
# home of its own that is removed at the end, for two ticks headless and, when
# Xvfb is there, two in a view at 240x320 on a display of its own. A symbol
# that the code no longer has is passed over by the link, so a stale list
# costs only the pages it no longer gathers; run this again after large
# changes to what start-up or a tick does.
set -euo pipefail

source="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$source/build}"
binary="$(realpath "$build/wenlox" 2>/dev/null || echo "$build/wenlox")"
order="$source/linux/start_up_order.txt"
seconds=25 # valgrind's start takes a few seconds; then two 10 s ticks
[ -x "$binary" ] || { echo "no $binary: build it first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 1; }

folder="$(mktemp -d "${TMPDIR:-/tmp}/wenlox-order.XXXXXX")"
display=""
cleanUp() {
  [ -z "$display" ] || kill "$display" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanUp EXIT

# One run under callgrind, with the environment given, in a fresh home.
profile() {
  local name="$1"
  shift
  mkdir -p "$folder/$name/home"
  env -i PATH="$PATH" HOME="$folder/$name/home" "$@" timeout -s INT "$seconds" \
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$folder/$name.out" \
    "$binary" >/dev/null 2>"$folder/$name.stderr" || true
  [ -s "$folder/$name.out" ] || { cat "$folder/$name.stderr" >&2; exit 1; }
}

profile headless
if command -v Xvfb >/dev/null; then
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$folder/display" >/dev/null 2>&1 &
  display=$!
  for _ in $(seq 100); do
    [ -s "$folder/display" ] && break
    sleep 0.1
  done
  [ -s "$folder/display" ] &&
    profile view DISPLAY=":$(cat "$folder/display")" WENLOX_SCREEN=240x320 WENLOX_ZOOM=2
fi

# callgrind names each object and function once, "ob=(N) name" or
# "fn=(N) name", and after that by its number alone; the functions that
# follow an "ob=" line are that object's. Every function it lists ran.
{
  echo "# The functions a resident wenlox runs, written by tools/start_up_order.sh."
  for out in "$folder"/headless.out "$folder"/view.out; do
    [ -s "$out" ] && cat "$out"
  done | awk -v binary="$binary" '
    function named(line,   id, rest) {
      id = line; sub(/^[a-z]+=\(/, "", id); sub(/\).*/, "", id)
      rest = line; sub(/^[a-z]+=\([0-9]+\) ?/, "", rest)
      return id SUBSEP rest
    }
    /^(c?ob)=/ {
      split(named($0), parts, SUBSEP)
      if (parts[2] != "") objects[parts[1]] = parts[2]
      if ($0 ~ /^ob=/) current = objects[parts[1]]
      next
    }
    /^(c?fn)=/ {
      split(named($0), parts, SUBSEP)
      if (parts[2] != "") functions[parts[1]] = parts[2]
      if ($0 ~ /^fn=/ && current == binary && !(functions[parts[1]] in seen)) {
        seen[functions[parts[1]]] = 1
        print functions[parts[1]]
      }
    }
    /^version:/ { delete objects; delete functions; current = "" }'
} >"$order"
echo "$(($(wc -l <"$order") - 1)) functions in $order"
