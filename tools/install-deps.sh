#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Does nothing when everything is present; otherwise needs root (apt-get).
set -eu
packages=(
  cmake ninja-build g++ make pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libx11-dev libgl-dev libgl1-mesa-dri libegl-mesa0 libegl-dev
  libopenal-dev libopenal1 libasound2-dev
  libfreetype-dev fonts-dejavu-core libpng-dev zlib1g-dev
  xvfb xscreensaver
  build-essential debhelper lintian appstream  # make deb and its test
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev llvm-14)  # llvm-14: the symbolizer for sanitizer reports
fi
if [ "${1:-}" = "--windows" ]; then
  # The Windows build (make windows) and its tests under Wine (make test): the
  # cross compiler with POSIX threads, the single-file PNG codecs, zlib for the
  # PNG tests, and Wine.
  packages+=(g++-mingw-w64-x86-64-posix libstb-dev libz-mingw-w64-dev wine wine64)
fi
if [ "${1:-}" = "--bench-peers" ]; then
  packages+=(xscreensaver-gl xscreensaver-gl-extra)  # atlantis and crackberg, beside which make bench-peers runs the saver
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
