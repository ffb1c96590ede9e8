#!/usr/bin/env bash
# Runs the Linux test programs as a user would run them by hand, with a
# fresh HOME and XDG_RUNTIME_DIR and no other XDG folder set, and checks
# that both are still empty afterwards: the tests keep to homes of their own
# and never reach into the user's, nor into the runtime folder where a
# running copy of Wenlox is found. Fails when a program fails or when no
# Linux test ran at all (none given, none built, or every one skipped);
# skips (exit 77) when not root, since the Linux tests need root.
# Usage: check_test_homes.sh <temporary folder> <test program>...
set -u
readonly skipped=77
readonly programLimitSeconds=120
temporary="$1"
shift
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: the Linux tests run only as root (network namespaces)"
  exit "$skipped"
fi

mkdir -p "$temporary"
home="$(mktemp -d "$temporary/check-home.XXXXXX")" || exit 1
runtime="$(mktemp -d "$temporary/check-runtime.XXXXXX")" || exit 1
chmod 0700 "$runtime"
trap 'chmod -R u+rwx "$home" "$runtime" 2>/dev/null; rm -rf "$home" "$runtime"' EXIT
while read -r name; do unset "$name"; done < <(compgen -e | grep '^XDG_')
export HOME="$home" XDG_RUNTIME_DIR="$runtime"

ran=0
failed=0
for program in "$@"; do
  if [ ! -x "$program" ]; then
    echo "missing: $program"
    failed=1
    continue
  fi
  output="$(timeout "$programLimitSeconds" "$program" 2>&1)"
  status=$?
  passed="$(grep -c '^\[       OK \]' <<<"$output")"
  skippedTests="$(grep -cE '^\[  SKIPPED \] .* \([0-9]+ ms\)$' <<<"$output")"
  echo "${program##*/}: exit $status, $passed passed, $skippedTests skipped"
  if [ "$status" -ne 0 ]; then
    echo "$output"
    failed=1
  fi
  ran=$((ran + passed))
done

for folder in "$home" "$runtime"; do
  left="$(find "$folder" -mindepth 1 | sed "s|^$folder/||")"
  [ -z "$left" ] && continue
  echo "the tests left files in ${folder/#$temporary\//}:"
  echo "$left"
  failed=1
done
if [ "$ran" -eq 0 ]; then
  echo "no Linux test ran"
  failed=1
fi
exit "$failed"
