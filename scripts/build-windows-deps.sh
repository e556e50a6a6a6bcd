#!/bin/bash
# Cross-builds the static image libraries the Windows DLLs link: libpng 1.6 and
# libjpeg-turbo (libjpeg API 62) from Debian's source packages, with the
# project's mingw-w64 toolchain file. zlib is Debian's libz-mingw-w64-dev.
# Result: .deps/windows/{include,lib}. Idempotent and silent once the cache is
# complete. Needs root (apt-get).
#   usage: scripts/build-windows-deps.sh
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
DEPS=$ROOT/.deps
PREFIX=$DEPS/windows
SRC=$DEPS/src
BUILD=$DEPS/build
TOOLCHAIN=$ROOT/cmake/toolchains/mingw-w64-x86_64.cmake
STAMP=$PREFIX/.complete
# Bump when the build flags below change, so cached builds are redone.
RECIPE=1
JOBS=${JOBS:-2}
MINGW_SYSROOT=/usr/x86_64-w64-mingw32
SRC_LIST=/etc/apt/sources.list.d/fern-deps-src.sources
PACKAGES=(nasm dpkg-dev cmake make g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 libz-mingw-w64-dev)

export DEBIAN_FRONTEND=noninteractive
APT=(apt-get -qq -o DPkg::Lock::Timeout=300)

missing_packages() {
    local p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
    done
}

cache_complete() {
    [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "recipe $RECIPE" ] &&
        [ -f "$PREFIX/lib/libpng16.a" ] && [ -f "$PREFIX/lib/libjpeg.a" ] &&
        [ -f "$PREFIX/include/png.h" ] && [ -f "$PREFIX/include/jpeglib.h" ]
}

# Runs a build step with its output in a log; shows the log's tail on failure.
logged() {
    local log=$1; shift
    if ! "$@" >"$log" 2>&1; then
        echo "build-windows-deps: failed: $*" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
}

install_packages() {
    local missing
    missing=$(missing_packages)
    [ -z "$missing" ] && return
    echo "build-windows-deps: installing $(echo $missing)"
    "${APT[@]}" update
    # shellcheck disable=SC2086
    "${APT[@]}" install -y --no-install-recommends $missing >/dev/null
}

remove_source_list() {
    if [ -f "$SRC_LIST" ]; then
        rm -f "$SRC_LIST"
        "${APT[@]}" update || true
    fi
}

# Source packages are fetched once; the deb-src entry exists only meanwhile.
fetch_sources() {
    mkdir -p "$SRC"
    if ls "$SRC"/libpng1.6_*.dsc "$SRC"/libjpeg-turbo_*.dsc >/dev/null 2>&1; then
        return
    fi
    echo "build-windows-deps: fetching Debian sources of libpng1.6 and libjpeg-turbo"
    cat >"$SRC_LIST" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    trap remove_source_list EXIT
    "${APT[@]}" update
    (cd "$SRC" && logged "$SRC/apt-source.log" apt-get source --download-only libpng1.6 libjpeg-turbo)
    remove_source_list
    trap - EXIT
}

# Unpacks a source package (with Debian's patches applied) once; prints its directory.
unpacked() {
    local name=$1 dsc dir
    dsc=$(ls "$SRC"/"${name}"_*.dsc | sort -V | tail -n 1)
    dir=$SRC/$(basename "$dsc" .dsc)
    if [ ! -d "$dir" ]; then
        # "cannot verify inline signature" is harmless: apt checked the hashes.
        (cd "$SRC" && logged "$dir.unpack.log" dpkg-source -x "$dsc" "$dir")
    fi
    echo "$dir"
}

build_libpng() {
    local src=$1 dir=$BUILD/libpng
    rm -rf "$dir" && mkdir -p "$dir"
    logged "$dir.configure.log" cmake -S "$src" -B "$dir" \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DFERN_WINDEPS_PREFIX="$PREFIX" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_INCLUDE_DIR="$MINGW_SYSROOT/include" -DZLIB_LIBRARY="$MINGW_SYSROOT/lib/libz.a"
    logged "$dir.build.log" cmake --build "$dir" --target install -j "$JOBS"
}

build_libjpeg() {
    local src=$1 dir=$BUILD/libjpeg
    rm -rf "$dir" && mkdir -p "$dir"
    # No v7/v8 emulation: the decoder is written against libjpeg API 62.
    logged "$dir.configure.log" cmake -S "$src" -B "$dir" \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DFERN_WINDEPS_PREFIX="$PREFIX" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
        -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
        -DCMAKE_ASM_NASM_COMPILER=/usr/bin/nasm
    logged "$dir.build.log" cmake --build "$dir" --target install -j "$JOBS"
}

install_packages
cache_complete && exit 0

fetch_sources
png_src=$(unpacked libpng1.6)
jpeg_src=$(unpacked libjpeg-turbo)
rm -rf "$PREFIX"
mkdir -p "$BUILD"
echo "build-windows-deps: building $(basename "$png_src") and $(basename "$jpeg_src") into $PREFIX"
build_libpng "$png_src"
build_libjpeg "$jpeg_src"
grep -q 'define JPEG_LIB_VERSION *62' "$PREFIX/include/jconfig.h" ||
    { echo "build-windows-deps: libjpeg is not API 62" >&2; exit 1; }
echo "recipe $RECIPE" >"$STAMP"
echo "build-windows-deps: done"
