#!/usr/bin/env bash
# Configures and builds Wenlox into build/ (or $WENLOX_BUILD): the targets
# named as arguments (e.g. `wenlox`), or everything without arguments.
# WENLOX_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/setup.sh"
build="${WENLOX_BUILD:-build}"
cmake -S . -B "$build" -DWENLOX_SANITIZE="${WENLOX_SANITIZE:-OFF}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
