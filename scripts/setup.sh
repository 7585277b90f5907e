#!/usr/bin/env bash
# Installs every Debian package the project needs. Quiet and quick when all is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcairo2-dev librsvg2-dev libzip-dev libvorbis-dev
  libcurl4-openssl-dev nlohmann-json3-dev fonts-sil-andika libexpat1-dev
  libgtest-dev libcpp-httplib-dev
  clang libclang-rt-14-dev
  librsvg2-bin desktop-file-utils appstream lintian
)

# `setup.sh bench`: also what the benches need, a virtual display to open real windows on.
[ "${1:-}" = bench ] && packages+=(xvfb xauth)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
