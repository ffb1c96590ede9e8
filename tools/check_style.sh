#!/usr/bin/env bash
# Checks the tree's C++ files against the style the repository configures:
# clang-format with .clang-format (every .cpp and .h file), and clang-tidy
# with the checks of .clang-tidy (every file the build compiles, in
# parallel, any warning a failure). Prints each deviation and fails when
# there is one.
# Usage: check_style.sh SOURCE_DIR BUILD_DIR
set -u
tree="$1"
build="$2"
for tool in clang-format clang-tidy; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (scripts/setup.sh installs it)"
    exit 1
  fi
done

# The files of the checkout (new ones too, ignored ones not); outside a git
# checkout, every C++ file but those of build folders.
cppFiles() {
  if git -C "$tree" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$tree" ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
      while read -r file; do [ -f "$tree/$file" ] && echo "$tree/$file"; done
  else
    find "$tree" -path "$tree/build*" -prune -o \( -name '*.cpp' -o -name '*.h' \) -print
  fi
}

# The sources of the compilation database that lie in the tree, not those
# the build generates.
compiledFiles() {
  grep -o '"file": "[^"]*"' "$build/compile_commands.json" | sed 's/^"file": "//; s/"$//' |
    grep -F "$tree/" | grep -vF "$build/" | sort -u
}

failed=0
formatted="$(cppFiles | xargs clang-format --dry-run -Werror 2>&1)" || failed=1
[ -n "$formatted" ] && echo "$formatted"

if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure with CMAKE_EXPORT_COMPILE_COMMANDS"
  exit 1
fi
# clang-tidy says for every file how many warnings of the system headers it
# left out: only the warnings themselves are shown.
tidied="$(compiledFiles | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet \
  --warnings-as-errors='*' 2>&1)" || failed=1
grep -vE '^[0-9]+ (warning|error)s?( and [0-9]+ (warning|error)s?)? generated\.$' <<<"$tidied" |
  grep -v '^$'
exit "$failed"
