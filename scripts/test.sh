#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/build.sh"
"$PWD/scripts/install_promtool.sh"
build="${WENLOX_BUILD:-build}"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
