#!/bin/bash
# Builds the plug-in fuzzers (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them.
#
#   scripts/fuzz.sh [seconds per plug-in, default 30] [plug-in...]
#     Each plug-in from its committed seed corpus for a bounded time, one
#     after the other (what scripts/test.sh runs). A crash, a sanitizer
#     report, a violated invariant or a hang fails the run; the input that
#     did it is left in build/fuzz/artifacts/.
#   scripts/fuzz.sh --campaign SECONDS [plug-in...]
#     A long run: every plug-in side by side at the lowest priority, each
#     growing a scratch corpus in build/fuzz/campaign/<plug-in> from the
#     committed one, started again after a crash while time is left. Then
#     prints executions, executions per second (of the clock and of the
#     processor time each had) and coverage (edges) at the
#     start and the end, and merges into tests/fuzz/corpus/<plug-in> only the
#     inputs that add edges to it (libFuzzer's merge). Fails if anything
#     crashed.
#
#   FUZZ_LOG=1 build/fuzz/tests/fuzz/fuzz_<plugin> <input>   replays one input
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
CAMPAIGN=0
if [ "${1:-}" = "--campaign" ]; then
  CAMPAIGN=1
  shift
  [ $# -gt 0 ] || { echo "usage: scripts/fuzz.sh --campaign SECONDS [plug-in...]" >&2; exit 2; }
fi
SECONDS_EACH=${1:-30}
shift || true
PLUGINS=("$@")
[ ${#PLUGINS[@]} -gt 0 ] || PLUGINS=(kettleby tonarium harmonard)
BUILD=build/fuzz
JOBS=${JOBS:-2}
FLAGS=(-timeout=10 -rss_limit_mb=2048 -max_len=8192 -dict=tests/fuzz/plugin.dict)

cmake -S . -B "$BUILD" -G Ninja -C tests/fuzz/FuzzBuild.cmake >/dev/null
cmake --build "$BUILD" --target fern_fuzzers -j "$JOBS"
mkdir -p "$BUILD/artifacts"

# Edges covered once the seeds had run, and at the last status line of a
# log ("#<executions> <event> cov: <edges> ft: ...").
edges_at_start() { grep -m 1 -E '^#[0-9]+\s+INITED' "$1" | sed -nE 's/.* cov: ([0-9]+) .*/\1/p'; }
edges_at_end() { grep -E '^#[0-9]+' "$1" | tail -n 1 | sed -nE 's/.* cov: ([0-9]+) .*/\1/p'; }

# One run of a plug-in's fuzzer for $3 seconds, growing the scratch corpus $2
# from the committed one, which it only reads. Further arguments go in front
# of the fuzzer (nice).
fuzz_run() {
  local plugin=$1 work=$2 seconds=$3
  shift 3
  "$@" "$BUILD/tests/fuzz/fuzz_$plugin" "$work" "tests/fuzz/corpus/$plugin" "${FLAGS[@]}" \
    -max_total_time="$seconds" -artifact_prefix="$BUILD/artifacts/$plugin-" -print_final_stats=1
}

# One plug-in for the campaign's length; appends every run's log to $work.log
# and its processor seconds to $work.cpu.
campaign_one() {
  local plugin=$1 work="$BUILD/campaign/$1"
  local end=$((SECONDS + SECONDS_EACH))
  local TIMEFORMAT='%U %S'
  : >"$work.log"
  : >"$work.cpu"
  while [ $((end - SECONDS)) -gt 0 ]; do
    { time fuzz_run "$plugin" "$work" $((end - SECONDS)) nice -n 19 >>"$work.log" 2>&1; } 2>>"$work.cpu" ||
      echo "campaign: CRASH" >>"$work.log"
  done
}

campaign() {
  local plugin pids=() crashed=()
  for plugin in "${PLUGINS[@]}"; do
    mkdir -p "$BUILD/campaign/$plugin"
    campaign_one "$plugin" &
    pids+=($!)
  done
  echo "fuzz: campaign of ${SECONDS_EACH}s, ${PLUGINS[*]} side by side (logs in $BUILD/campaign)"
  wait "${pids[@]}"
  for plugin in "${PLUGINS[@]}"; do
    local log="$BUILD/campaign/$plugin.log" executions cpu crashes
    # Every run, crashed or not, ends with its own count.
    executions=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$log" | awk '{n += $1} END {print n + 0}')
    cpu=$(awk '{s += $1 + $2} END {printf "%d", s}' "$BUILD/campaign/$plugin.cpu")
    crashes=$(grep -c 'campaign: CRASH' "$log" || true)
    [ "$crashes" -eq 0 ] || crashed+=("$plugin")
    # Side by side the plug-ins share the processors: executions per
    # processor second is what one plug-in alone would reach.
    echo "fuzz: $plugin: $executions executions, $((executions / SECONDS_EACH)) exec/s," \
      "$cpu processor seconds, $((executions / (cpu > 0 ? cpu : 1))) exec per processor second," \
      "edges $(edges_at_start "$log") at the start, $(edges_at_end "$log") at the end, $crashes crashes"
    local before
    before=$(find "tests/fuzz/corpus/$plugin" -type f | wc -l)
    # Edges alone, not hit counts: an input joins only for an edge no other has.
    "$BUILD/tests/fuzz/fuzz_$plugin" -merge=1 -use_counters=0 "tests/fuzz/corpus/$plugin" \
      "$BUILD/campaign/$plugin" "${FLAGS[@]}" >"$BUILD/campaign/$plugin-merge.log" 2>&1
    echo "fuzz: $plugin: $(($(find "tests/fuzz/corpus/$plugin" -type f | wc -l) - before)) inputs adding" \
      "coverage merged into tests/fuzz/corpus/$plugin"
  done
  if [ ${#crashed[@]} -gt 0 ]; then
    echo "fuzz: FAILED: ${crashed[*]} (inputs in $BUILD/artifacts)" >&2
    exit 1
  fi
}

bounded() {
  local plugin failed=()
  for plugin in "${PLUGINS[@]}"; do
    local work="$BUILD/corpus/$plugin"
    mkdir -p "$work"
    echo "fuzz: $plugin for ${SECONDS_EACH}s"
    if ! fuzz_run "$plugin" "$work" "$SECONDS_EACH" >"$BUILD/$plugin.log" 2>&1; then
      failed+=("$plugin")
      grep -v '^#' "$BUILD/$plugin.log" | tail -n 40 >&2
    fi
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$BUILD/$plugin.log" |
      sed "s/^/fuzz: $plugin /"
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: FAILED: ${failed[*]} (inputs in $BUILD/artifacts)" >&2
    exit 1
  fi
  echo "fuzz: ${#PLUGINS[@]} passed, 0 failed"
}

if [ "$CAMPAIGN" = 1 ]; then campaign; else bounded; fi
