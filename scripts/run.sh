#!/usr/bin/env bash
# Installs what is needed, builds the `wenlox` program alone (not the tests),
# and runs it on the emulated handheld with the arguments given.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/build.sh" wenlox >&2
exec "${WENLOX_BUILD:-build}/wenlox" "$@"
