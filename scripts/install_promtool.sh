#!/usr/bin/env bash
# Installs promtool, Debian's package prometheus, with which the tests check
# what `wenlox --metrics` prints. The package brings the Prometheus service
# too, which must not start: during the install a policy-rc.d refuses every
# start (an existing one that would allow it is set aside and put back
# after). Where the package cannot be installed, this says so and the test
# that needs promtool is skipped with a message; the tests run on.
set -uo pipefail

command -v promtool >/dev/null && exit 0

skip() {
  echo "promtool is not installed ($1): the metrics' promtool test will be skipped"
  exit 0
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null && sudo -n true 2>/dev/null || skip "installing it needs root"
  sudo=(sudo -n)
fi

policy=/usr/sbin/policy-rc.d
set_aside="$policy.wenlox-set-aside"
made=""
restore() {
  [ -n "$made" ] || return 0
  "${sudo[@]}" rm -f "$policy"
  [ ! -e "$set_aside" ] || "${sudo[@]}" mv "$set_aside" "$policy"
}
trap restore EXIT
# 101: the action is forbidden.
if [ ! -e "$policy" ] || { "$policy" prometheus start >/dev/null 2>&1; [ $? -ne 101 ]; }; then
  [ ! -e "$policy" ] || "${sudo[@]}" mv "$policy" "$set_aside" || skip "$policy cannot be set aside"
  made=1
  printf '#!/bin/sh\n# Set by wenlox scripts/install_promtool.sh while it installs.\nexit 101\n' |
    "${sudo[@]}" tee "$policy" >/dev/null && "${sudo[@]}" chmod 755 "$policy" ||
    skip "$policy cannot be written"
fi

install() {
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    prometheus >/dev/null
}
echo "Installing promtool (Debian's package prometheus) for the metrics' test"
# The package lists may be old: read them again only when the install fails.
install || { "${sudo[@]}" apt-get update -qq && install; } || skip "apt-get could not install prometheus"
command -v promtool >/dev/null || skip "the package prometheus has no promtool"
