#!/usr/bin/env bash
# Checks that the host's folders depend on each other only as their READMEs
# allow. Each host/<folder>/README.md has one line "Uses: a, b." (or
# "Uses: nothing.") naming the folders it may use; host/host.h and the files
# at host/ itself tie the folders together, so no folder includes them.
#
#   check_host_layers.sh HOST_DIR [OBJECT_DIR]
#
# With HOST_DIR alone it checks the includes. Given the folder of the
# host's compiled objects (one subfolder per host folder), it also checks
# the calls: every symbol an object needs from another folder must come
# from one that it uses. A folder may also be answered from above through a
# header of its own named *_access.h, which declares what it needs and which
# a higher folder implements: only the functions declared there may be.
# Prints every break of the rule; fails when there is one.
set -euo pipefail
host="$1"
objects="${2:-}"
status=0

allowed_of() {
  local uses
  uses="$(grep -m1 '^Uses: ' "$host/$1/README.md" || true)"
  [ -n "$uses" ] || return 1
  echo " $1 $(echo "${uses#Uses: }" | tr -d '.' | tr ',' ' ') "
}

for folder_path in "$host"/*/; do
  folder="$(basename "$folder_path")"
  if ! allowed="$(allowed_of "$folder")"; then
    echo "host/$folder: no README.md with a 'Uses:' line"
    status=1
    continue
  fi
  for source in "$folder_path"*.cpp "$folder_path"*.h; do
    [ -e "$source" ] || continue
    while IFS= read -r included; do
      case "$included" in
        */*) target="${included%%/*}" ;;
        *) target="(host/$included)" ;;
      esac
      if [[ "$allowed" != *" $target "* ]]; then
        echo "host/$folder/$(basename "$source"): includes host/$included; $folder uses:$allowed"
        status=1
      fi
    done < <(sed -nE 's/^#include "host\/([^"]*)".*/\1/p' "$source")
  done
done

if [ -n "$objects" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  for folder_path in "$objects"/*/; do
    folder="$(basename "$folder_path")"
    for object in "$folder_path"*.o; do
      # An object whose source has moved away is a leftover of an older build.
      [ -e "$object" ] && [ -e "$host/$folder/$(basename "$object" .o)" ] || continue
      nm -C --defined-only "$object" | sed -nE "s/^[0-9a-f]+ [TWVBDR] (.*)$/\1\t$folder/p" >>"$work/defined"
      nm -C --undefined-only "$object" | sed -nE "s/^ +[Uw] (.*)$/\1\t$folder\t$(basename "$object" .o)/p" >>"$work/needed"
    done
  done
  sort -u -t$'\t' -k1,1 "$work/defined" >"$work/defined.sorted"
  sort -t$'\t' -k1,1 "$work/needed" >"$work/needed.sorted"
  # symbol, user folder, object, defining folder
  join -t$'\t' "$work/needed.sorted" "$work/defined.sorted" >"$work/calls"
  while IFS=$'\t' read -r symbol user object definer; do
    [ "$user" = "$definer" ] && continue
    allowed="$(allowed_of "$user")" || continue
    [[ "$allowed" == *" $definer "* ]] && continue
    name="${symbol%%(*}"
    name="${name##*::}"
    # grep reads the headers itself: behind a pipe, its early exit on a match
    # could fail the writer, and pipefail the whole test.
    if grep -qsE "[ *&]$name\(" "$host/$user"/*_access.h; then continue; fi
    echo "host/$user/$object: calls $symbol of $definer; $user uses:$allowed"
    status=1
  done <"$work/calls"
fi
exit $status
