#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Wenlox need.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev scdoc
  libfreetype-dev libfontconfig-dev libpng-dev libx11-dev libxtst-dev libxml2-dev
  fonts-urw-base35 fonts-dejavu-core
  xvfb xauth openbox iproute2 strace lld
  clang-format clang-tidy
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
