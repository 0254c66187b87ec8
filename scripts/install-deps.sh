#!/usr/bin/env bash
# Installs the Debian packages the project needs; does nothing when all are present.
set -euo pipefail
packages=(build-essential cmake pkg-config libcairo2-dev libfontconfig-dev libeigen3-dev
  libcli11-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core clang-format ccache zlib1g-dev libspng-dev bodr
  pybind11-dev python3-dev python3-pytest python3-numpy python3-setuptools python3-pip python3-venv
  python3-dask python3-distributed python3-hypothesis libgtk-4-dev xvfb xdotool imagemagick strace)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
