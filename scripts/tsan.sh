#!/bin/bash
# Builds the instance stress tests with ThreadSanitizer (clang) and runs them:
# four host threads and the editor's window thread (an open editor whose
# meters the audio thread updates) against one instance of each plug-in, for
# FERN_STRESS_SECONDS per plug-in (default 5). Any data race report, deadlock
# or torn state fails it.
#   usage: scripts/tsan.sh
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
BUILD=build/tsan
JOBS=${JOBS:-2}

cmake -S . -B "$BUILD" -G Ninja -C tests/stress/TsanBuild.cmake >/dev/null
cmake --build "$BUILD" --target stress_instance_tests -j "$JOBS"

export FERN_STRESS_SECONDS=${FERN_STRESS_SECONDS:-5}
export TSAN_OPTIONS="halt_on_error=1 abort_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
for plugin in kettleby tonarium harmonard; do
  "$BUILD/tests/stress/stress_instance_$plugin"
done
