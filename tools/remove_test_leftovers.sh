#!/usr/bin/env bash
# Removes what the tests of one build made and a failed or killed test left
# behind: the network namespaces whose names they noted in their temporary
# folder (as files netns-<name>), then the folder itself.
# Usage: remove_test_leftovers.sh <temporary folder>
set -u
folder="$1"
[ -d "$folder" ] || exit 0
if [ "$(id -u)" -eq 0 ] && command -v ip >/dev/null; then
  for note in "$folder"/netns-*; do
    [ -e "$note" ] || continue
    space="${note##*/netns-}"
    ip netns pids "$space" 2>/dev/null | xargs -r kill -9 2>/dev/null
    ip netns del "$space" 2>/dev/null
  done
fi
# Tests may leave folders without write permission behind.
chmod -R u+rwx "$folder" 2>/dev/null
rm -rf "$folder"
exit 0
