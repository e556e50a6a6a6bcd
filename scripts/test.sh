#!/bin/bash
# Installs what is missing, builds both platforms and runs every test: the
# Linux suite, the Windows suite under wine64, the sanitizer build of the
# suite, the fuzzers (bounded) and the thread-sanitizer stress test.
set -uo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
JOBS=${JOBS:-$(nproc)}
export WINEDEBUG=-all

"$ROOT/scripts/setup.sh" || exit 1
"$ROOT/scripts/build.sh" || exit 1

failed=()
run() {
  local name=$1
  shift
  echo "== $name"
  "$@" || failed+=("$name")
}

run linux ctest --test-dir build/linux -j "$JOBS" --output-on-failure

# One Wine prefix for the Windows suite, created before tests share it.
export WINEPREFIX="$ROOT/build/windows/wineprefix"
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
# The editor tests open real windows: Wine's null display driver gives them
# windows, timers, painting and capture without an X server. The desktop
# picks its driver when the server starts, so let this one end first.
/usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null /f >/dev/null 2>&1
/usr/lib/wine/wineserver64 -w
run windows ctest --test-dir build/windows -j "$JOBS" --output-on-failure

run platforms-agree scripts/compare-platforms.sh

sanitized() {
  cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERN_SANITIZE=ON >/dev/null &&
    cmake --build build/sanitize -j "$JOBS" &&
    ctest --test-dir build/sanitize -j "$JOBS" --output-on-failure -LE no-sanitize
}
run sanitizers sanitized

[ -x scripts/fuzz.sh ] && run fuzz scripts/fuzz.sh
[ -x scripts/tsan.sh ] && run tsan scripts/tsan.sh

if [ ${#failed[@]} -gt 0 ]; then
  echo "test: FAILED: ${failed[*]}"
  exit 1
fi
echo "test: every suite passed"
