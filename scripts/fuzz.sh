#!/bin/bash
# Builds the plug-in fuzzers (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each from its committed seed corpus
# for a bounded time. A crash, a sanitizer report, a violated invariant or a
# hang fails the run; the input that did it is left in build/fuzz/artifacts/.
#   usage: scripts/fuzz.sh [seconds per plug-in, default 60] [plug-in...]
#   FUZZ_LOG=1 build/fuzz/tests/fuzz/fuzz_<plugin> <input>   replays one input
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
SECONDS_EACH=${1:-60}
shift || true
PLUGINS=("$@")
[ ${#PLUGINS[@]} -gt 0 ] || PLUGINS=(kettleby tonarium harmonard)
BUILD=build/fuzz
JOBS=${JOBS:-2}

cmake -S . -B "$BUILD" -G Ninja -C tests/fuzz/FuzzBuild.cmake >/dev/null
cmake --build "$BUILD" --target fern_fuzzers -j "$JOBS"

mkdir -p "$BUILD/artifacts"
failed=()
for plugin in "${PLUGINS[@]}"; do
  # New inputs go to a scratch corpus; the committed seeds are only read.
  work="$BUILD/corpus/$plugin"
  mkdir -p "$work"
  echo "fuzz: $plugin for ${SECONDS_EACH}s"
  if ! "$BUILD/tests/fuzz/fuzz_$plugin" "$work" "tests/fuzz/corpus/$plugin" \
      -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -dict=tests/fuzz/plugin.dict -artifact_prefix="$BUILD/artifacts/$plugin-" \
      -print_final_stats=1 >"$BUILD/$plugin.log" 2>&1; then
    failed+=("$plugin")
    grep -v '^#' "$BUILD/$plugin.log" | tail -n 40 >&2
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$BUILD/$plugin.log" | sed "s/^/fuzz: $plugin /"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED: ${failed[*]} (inputs in $BUILD/artifacts)" >&2
  exit 1
fi
echo "fuzz: ${#PLUGINS[@]} passed, 0 failed"
