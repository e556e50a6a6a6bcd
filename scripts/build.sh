#!/bin/bash
# Builds both platforms (with their tests) and collects the deliverables:
#   dist/linux-x86_64/{Kettleby,Tonarium,Harmonard}.so, vsthost
#   dist/windows-x64/{Kettleby,Tonarium,Harmonard}.dll, vsthost.exe
# Run scripts/setup.sh once before.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
JOBS=${JOBS:-$(nproc)}
COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DFERN_WERROR=ON -DFERN_TESTS=ON)

cmake -S . -B build/linux "${COMMON[@]}" >/dev/null
cmake --build build/linux -j "$JOBS"

cmake -S . -B build/windows "${COMMON[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DFERN_WINDEPS_PREFIX="$ROOT/.deps/windows" >/dev/null
cmake --build build/windows -j "$JOBS"

mkdir -p dist/linux-x86_64 dist/windows-x64
for plug in Kettleby Tonarium Harmonard; do
  cp "build/linux/IPlug/$plug/$plug.so" dist/linux-x86_64/
  cp "build/windows/IPlug/$plug/$plug.dll" dist/windows-x64/
done
cp build/linux/tools/vsthost/vsthost dist/linux-x86_64/
cp build/windows/tools/vsthost/vsthost.exe dist/windows-x64/
echo "build: plug-ins and host tool in $ROOT/dist"
