#!/usr/bin/env bash
# Configures and builds Wenlox into build/ (or $WENLOX_BUILD).
# WENLOX_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/setup.sh"
build="${WENLOX_BUILD:-build}"
cmake -S . -B "$build" -DWENLOX_SANITIZE="${WENLOX_SANITIZE:-OFF}" >/dev/null
cmake --build "$build" -j "$(nproc)"
