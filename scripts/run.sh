#!/usr/bin/env bash
# Installs what is needed, builds, and runs Wenlox on the emulated handheld.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/build.sh"
exec "${WENLOX_BUILD:-build}/wenlox" "$@"
