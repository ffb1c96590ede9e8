#!/usr/bin/env bash
# Makes the pictures of the statistics bubble, of the context menu, of the
# settings dialog, of the history page and of the data plan's page that
# docs/ shows, from the running program: wenlox on a virtual X display of
# its own at zoom 1, in a home of its own with some counters, a few weeks
# of history and a data plan, the stylus being xdotool's mouse, the
# pictures taken by wenlox --screenshot. Needs Xvfb and xdotool (apt-get
# install xvfb xdotool).
#
#   tools/docs/shell_pictures.sh [build/wenlox] [docs]
set -euo pipefail
wenlox="$(realpath "${1:-build/wenlox}")"
out="$(realpath "${2:-docs}")"
home="$(mktemp -d)"
xvfb="" program=""
trap '[ -n "$program" ] && kill "$program" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$home"' EXIT

Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$home/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$home/display")"

export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
export XDG_RUNTIME_DIR="$home/runtime" WENLOX_SCREEN=240x320 WENLOX_ZOOM=1
mkdir -m 0700 "$XDG_RUNTIME_DIR"
# Today's counters: day in and out, month in and out, all time in and out
# (kilobytes), and today's date.
mkdir -p "$XDG_DATA_HOME/wenlox/device/Windows"
today=$(( ($(date +%Y) - 2000) * 1000 + 10#$(date +%m) * 50 + 10#$(date +%d) ))
echo "2816 410 51200 9800 1310720 204800 $today" >"$XDG_DATA_HOME/wenlox/device/Windows/info.tm"
# The history: the 34 days before today (two of them without a line, as
# days on which no copy ran), then the six months before this one, in
# kilobytes received and sent.
{
  echo "wenlox-history 1"
  for back in $(seq 34 -1 1); do
    case "$back" in 9 | 23) continue ;; esac
    echo "$(date -d "-$back day" +%Y-%m-%d) $(((back * 7919) % 5200 + 300)) $(((back * 104729) % 900 + 60))"
  done
  for back in $(seq 6 -1 1); do
    echo "$(date -d "$(date +%Y-%m-15) -$back month" +%Y-%m) $((back * 23000 + 41000)) $((back * 3100 + 5200))"
  done
} >"$XDG_DATA_HOME/wenlox/device/Windows/history.txt"

# A data plan: a cycle that starts on the 14th, a quota of 2000 MB, the
# warnings at their defaults.
mkdir -p "$XDG_CONFIG_HOME/wenlox"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\wenlox]\n"cycleday"=dword:0000000e\n"quota"=dword:000007d0\n' \
  >"$XDG_CONFIG_HOME/wenlox/registry.reg"

"$wenlox" &
program=$!
window="$(xdotool search --sync --pid "$program" | head -n 1)"
sleep 1
on_display=(126 8)

# A tap on the display: the bubble.
xdotool mousemove --window "$window" "${on_display[@]}" click 1
sleep 1
"$wenlox" --screenshot "$out/statistics-bubble.png"

# The bubble goes after its ten seconds; then a hold: the menu.
sleep 10
xdotool mousemove --window "$window" "${on_display[@]}" mousedown 1
sleep 1
xdotool mouseup 1
sleep 0.5
"$wenlox" --screenshot "$out/context-menu.png"

# Escape closes the menu; Ctrl+A opens the settings.
xdotool key --window "$window" Escape
sleep 0.5
xdotool key --window "$window" ctrl+a
sleep 1
"$wenlox" --screenshot "$out/settings-dialog.png"

# Escape closes the settings; Ctrl+H opens the history, today selected.
xdotool key --window "$window" Escape
sleep 0.5
xdotool key --window "$window" ctrl+h
sleep 1
"$wenlox" --screenshot "$out/history-page.png"

# Escape closes the history; Ctrl+P opens the data plan.
xdotool key --window "$window" Escape
sleep 0.5
xdotool key --window "$window" ctrl+p
sleep 1
"$wenlox" --screenshot "$out/plan-page.png"
