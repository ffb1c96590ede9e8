#!/usr/bin/env bash
# Checks that the tree's folders depend on each other only as their READMEs
# allow. Each folder of the program (app, traffic, ui, settings, connection,
# history, historypage, plan, planpage, platform) and each host/<folder> has
# a README.md with one line "Uses: a, b." (or "Uses: nothing.") naming the
# folders it may use.
#
#   check_layers.sh SOURCE_DIR [HOST_OBJECT_DIR PROGRAM_OBJECT_DIR]
#
# With SOURCE_DIR alone it checks the includes. Given the folders of the
# host's and the program's compiled objects (one subfolder per folder), it
# also checks the calls: every symbol an object needs from another folder
# must come from one that it uses.
#
# The program uses program folders only, never host/: a symbol that a
# program object needs of the host must be declared in platform/, which the
# host implements, and so counts as platform's. app/ has two layers: its
# base, the headers that the line "Base: a.h, b.h." of app/README.md names
# and their .cpp files, which the other folders may use; and its top, the
# rest, which neither they nor the base may use.
#
# In the host, host/host.h and the files at host/ itself tie the folders
# together, so no folder includes them. A folder may also be answered from
# above through a header of its own named *_access.h, which declares what it
# needs and which a higher folder implements: only the functions declared
# there may be.
#
# Prints every break of the rules; fails when there is one.
set -euo pipefail
# sort and join must order alike.
export LC_ALL=C
source_dir="$1"
host_objects="${2:-}"
program_objects="${3:-}"
host="$source_dir/host"
program_folders=" app traffic ui settings connection history historypage plan planpage platform "
status=0

broken() {
  echo "$1"
  status=1
}

# What each folder may use, as " folder a b ": the folder itself and those
# its README's Uses: line names; the host's folders as host/<folder>.
declare -A uses
# Reads the Uses: line of folder $2 into uses[$1]; fails when there is none.
read_uses() {
  local line
  line="$(grep -m1 '^Uses: ' "$2/README.md" 2>/dev/null)" || return 1
  line="${line#Uses: }"
  read -ra line <<<"${line//[.,]/ }"
  uses[$1]=" ${2##*/} ${line[*]} "
}

# Whether one of the headers declares a function of the name.
declares() {
  local name="$1"
  shift
  # grep reads the headers itself: behind a pipe, its early exit on a match
  # could fail the writer, and pipefail the whole test.
  grep -qsF -e " $name(" -e "*$name(" -e "&$name(" "$@"
}

# The files of the tree that a source includes, as paths from the tree's
# root (an include by a bare name is of the source's own folder); system
# headers are left out.
includes_of() {
  local folder="$1" source="$2" included
  while IFS= read -r included; do
    case "$included" in
      */*) [ -d "$source_dir/${included%%/*}" ] && echo "$included" ;;
      *) [ -e "$source_dir/$folder/$included" ] && echo "$folder/$included" ;;
    esac
  done < <(sed -nE 's/^#include ["<]([^">]*)[">].*/\1/p' "$source")
  return 0
}

# " a b ": the stems of app's base headers.
app_base=" "
for header in $(grep -m1 '^Base: ' "$source_dir/app/README.md" 2>/dev/null |
  sed -E 's/^Base: //; s/\.$//; s/,/ /g'); do
  app_base+="${header%.h} "
done

# Whether a file of app/ (a header or a .cpp) is of its base.
in_app_base() {
  local stem="${1%%.*}"
  [[ "$app_base" == *" $stem "* ]]
}

# Checks that file $2 of program folder $1 may use file $4 of folder $3; $5
# says how it uses it.
check_program_use() {
  local user="$1" file="$2" target="$3" target_file="$4" use="$5"
  local allowed="${uses[$user]:-}"
  [ -n "$allowed" ] || return 0
  if [ "$user" = app ] && [ "$target" = app ]; then
    in_app_base "$file" && ! in_app_base "$target_file" &&
      broken "app/$file: $use app/$target_file, of app's top; the base of app:$app_base"
    return 0
  fi
  if [[ "$allowed" != *" $target "* ]]; then
    broken "$user/$file: $use $target/$target_file; $user uses:$allowed"
  elif [ "$target" = app ] && ! in_app_base "$target_file"; then
    broken "$user/$file: $use app/$target_file, of app's top; the base of app:$app_base"
  fi
  return 0
}

for folder in $program_folders; do
  if ! read_uses "$folder" "$source_dir/$folder"; then
    broken "$folder: no README.md with a 'Uses:' line"
    continue
  fi
  for used in ${uses[$folder]}; do
    [[ "$program_folders" == *" $used "* ]] ||
      broken "$folder/README.md: uses $used, which is not a folder of the program"
  done
  for source in "$source_dir/$folder"/*.cpp "$source_dir/$folder"/*.h; do
    [ -e "$source" ] || continue
    while IFS= read -r included; do
      check_program_use "$folder" "$(basename "$source")" "${included%%/*}" "${included#*/}" includes
    done < <(includes_of "$folder" "$source")
  done
done
[ "$app_base" != " " ] || broken "app: no README.md with a 'Base:' line"

for folder_path in "$host"/*/; do
  [ -d "$folder_path" ] || continue
  folder="$(basename "$folder_path")"
  if ! read_uses "host/$folder" "$host/$folder"; then
    broken "host/$folder: no README.md with a 'Uses:' line"
    continue
  fi
  allowed="${uses[host/$folder]}"
  for source in "$folder_path"*.cpp "$folder_path"*.h; do
    [ -e "$source" ] || continue
    while IFS= read -r included; do
      case "$included" in
        */*) target="${included%%/*}" ;;
        *) target="(host/$included)" ;;
      esac
      [[ "$allowed" == *" $target "* ]] ||
        broken "host/$folder/$(basename "$source"): includes host/$included; $folder uses:$allowed"
    done < <(sed -nE 's/^#include "host\/([^"]*)".*/\1/p' "$source")
  done
done

[ -n "$host_objects" ] || exit $status
if [ -z "$program_objects" ]; then
  echo "check_layers.sh: the calls need the folders of both the host's and the program's objects"
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Appends to $work/$3.defined and $work/$3.needed the symbols that the
# objects under $1 define and need, with the folder and the source of each;
# the sources lie under $2.
read_objects() {
  local objects="$1" sources="$2" kind="$3" folder_path folder object present
  for folder_path in "$objects"/*/; do
    folder="$(basename "$folder_path")"
    present=()
    for object in "$folder_path"*.o; do
      # An object whose source has moved away is a leftover of an older build.
      [ -e "$object" ] && [ -e "$sources/$folder/$(basename "$object" .o)" ] && present+=("$object")
    done
    [ ${#present[@]} -gt 0 ] || continue
    # One nm for the folder's objects, each line led by its object's path.
    nm -A -C "${present[@]}" >"$work/symbols"
    sed -nE "s/^[^:]*\/([^/:]*)\.o:[0-9a-f]+ [TWVBDR] (.*)$/\2\t$folder\t\1/p" "$work/symbols" \
      >>"$work/$kind.defined"
    sed -nE "s/^[^:]*\/([^/:]*)\.o: +[Uw] (.*)$/\2\t$folder\t\1/p" "$work/symbols" \
      >>"$work/$kind.needed"
  done
  touch "$work/$kind.defined" "$work/$kind.needed"
  sort -u -t$'\t' -k1,1 "$work/$kind.defined" >"$work/$kind.defined.sorted"
  sort -t$'\t' -k1,1 "$work/$kind.needed" >"$work/$kind.needed.sorted"
}

read_objects "$host_objects" "$host" host
# symbol, user folder, object, defining folder, defining object
join -t$'\t' "$work/host.needed.sorted" "$work/host.defined.sorted" >"$work/host.calls"
while IFS=$'\t' read -r symbol user object definer _; do
  [ "$user" = "$definer" ] && continue
  allowed="${uses[host/$user]:-}"
  [ -n "$allowed" ] || continue
  [[ "$allowed" == *" $definer "* ]] && continue
  name="${symbol%%(*}"
  declares "${name##*::}" "$host/$user"/*_access.h && continue
  broken "host/$user/$object: calls $symbol of $definer; $user uses:$allowed"
done <"$work/host.calls"

for folder_path in "$program_objects"/*/; do
  folder="$(basename "$folder_path")"
  [[ "$program_folders" == *" $folder "* ]] ||
    broken "$folder: objects of the program in a folder that is not one of the program's"
done
read_objects "$program_objects" "$source_dir" program
join -t$'\t' "$work/program.needed.sorted" "$work/program.defined.sorted" >"$work/program.calls"
while IFS=$'\t' read -r symbol user object definer definer_object; do
  [ "$user" = "$definer" ] && [ "$user" != app ] && continue
  check_program_use "$user" "$object" "$definer" "$definer_object" "calls $symbol of"
done <"$work/program.calls"

# What the program needs and does not define itself; of it, what the host
# defines must be declared in platform/.
join -t$'\t' -v1 "$work/program.needed.sorted" "$work/program.defined.sorted" >"$work/program.outside"
join -t$'\t' "$work/program.outside" "$work/host.defined.sorted" >"$work/program.host_calls"
while IFS=$'\t' read -r symbol user object definer _; do
  if declares "${symbol%%(*}" "$source_dir/platform"/*.h; then
    check_program_use "$user" "$object" platform "(the host)" "calls $symbol of"
  else
    broken "$user/$object: calls $symbol of host/$definer, which platform/ does not declare"
  fi
done <"$work/program.host_calls"
exit $status
