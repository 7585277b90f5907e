#!/usr/bin/env bash
# Installs every Debian package the project needs. Quiet and quick when all is there.
# `setup.sh bench`: also what the benches need, a virtual display to open real windows on.
# `setup.sh web`: also what the browser build needs: emscripten, the source packages of the
# libraries it compiles (apt gains a deb-src entry when it has none) and chromium for its tests.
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
sources=false
for extra in "$@"; do
  case $extra in
    bench) packages+=(xvfb xauth) ;;
    web) packages+=(emscripten autotools-dev xz-utils bzip2 make chromium); sources=true ;;
    *) echo "setup.sh: no such set of packages: $extra" >&2; exit 2 ;;
  esac
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

update=false
source_list=/etc/apt/sources.list.d/aventura-web-src.sources
if $sources && ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  echo "Adding Debian's source packages to apt"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    | $sudo tee "$source_list" >/dev/null
  update=true
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && ! $update && exit 0

$sudo apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
