#!/bin/bash
# Installs everything the builds and tests need on Debian 12: the native and
# the mingw-w64 toolchains, Wine, the image libraries, the X, FreeType and
# fontconfig libraries of the Linux editors (and Xvfb with XTest for their
# tests), the test and benchmark libraries, third-party VST plug-ins for the
# host tool's tests, and the static Windows image libraries (built once from
# Debian's sources, then cached).
# Idempotent; quiet when nothing is missing. Needs root.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)

PACKAGES=(
  cmake ninja-build g++ make pkg-config python3
  clang libclang-rt-14-dev
  googletest libgtest-dev libbenchmark-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 libz-mingw-w64-dev nasm dpkg-dev
  wine64 xvfb xauth
  libxcb1-dev libxcb-shm0-dev libxcb-xtest0-dev libfreetype-dev libfontconfig-dev
  lsp-plugins-vst zam-plugins dpf-plugins-vst
  python3-cairo fonts-dejavu-core fonts-liberation2
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -qq -o DPkg::Lock::Timeout=300 update
  apt-get -qq -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${missing[@]}" >/dev/null
fi

"$ROOT/scripts/build-windows-deps.sh"
