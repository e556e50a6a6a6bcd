#!/bin/bash
# Runs the soak test for an hour of 48 kHz stereo audio per plug-in (or the
# given number of seconds), in the given build (default build/linux; a
# FERN_SANITIZE build adds AddressSanitizer and UndefinedBehaviorSanitizer).
# Prints each plug-in's figures; fails on a non-finite output, a resident
# size that grew, a crash or a sanitizer report.
#   usage: scripts/soak.sh [seconds of audio per plug-in, default 3600] [build dir]
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
SECONDS_EACH=${1:-3600}
BUILD=${2:-build/linux}
JOBS=${JOBS:-2}

cmake --build "$BUILD" --target soak_test Kettleby Tonarium Harmonard -j "$JOBS"
export ASAN_OPTIONS="halt_on_error=1 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 ${UBSAN_OPTIONS:-}"
FERN_SOAK_SECONDS="$SECONDS_EACH" "$BUILD/tests/soak/soak_test"
