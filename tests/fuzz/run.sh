#!/usr/bin/env bash
# Builds the fuzz targets (build-fuzz/, clang with libFuzzer, ASan and UBSan), replays each
# committed corpus, then fuzzes every target for SECONDS seconds, all targets at once.
#
#   bash tests/fuzz/run.sh [SECONDS]        (default 30)
#
# New inputs go to build-fuzz/scratch/NAME/corpus/, never into tests/fuzz/corpus/; what fails is
# kept in build-fuzz/scratch/NAME/ as crash-*, leak-*, timeout-* or oom-*, with the worker's log,
# until the next run. TAPSTEP_FUZZ_WORKERS sets the processes per target
# (default: the machine's cores shared among the targets).
#
# tests/fuzz/dict/NAME.dict holds the words of a text format, for the fuzzer to splice in.
# The seeds of fuzz_host are written by the target itself:
#   TAPSTEP_FUZZ_WRITE_SEEDS=tests/fuzz/corpus/host build-fuzz/fuzz/fuzz_host
# and a failing input replays readably with TAPSTEP_FUZZ_TRACE=1 build-fuzz/fuzz/fuzz_host FILE.
set -uo pipefail

seconds=${1:-30}
case $seconds in '' | *[!0-9]*) echo "usage: tests/fuzz/run.sh [SECONDS]" >&2; exit 2 ;; esac

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$here"
build=build-fuzz
targets=(host session strings layout prefs tiff)
cores=$(nproc 2>/dev/null || echo 4)
workers=${TAPSTEP_FUZZ_WORKERS:-$((cores / ${#targets[@]}))}
[ "$workers" -ge 1 ] || workers=1

# The fuzz preset of CMakePresets.json; configured each time, so a changed option applies.
if ! cmake --preset fuzz >/dev/null; then
  echo "fuzz: configuring $build failed"
  echo "fuzz: 0 passed, ${#targets[@]} failed"
  exit 1
fi
if ! log=$(cmake --build --preset fuzz 2>&1); then
  printf '%s\n' "$log" | tail -n 40
  echo "fuzz: building the targets failed"
  echo "fuzz: 0 passed, ${#targets[@]} failed"
  exit 1
fi

scratch=$here/$build/scratch
runs=$(mktemp -d)
# The targets write their files where a flush costs nothing, when there is such a place.
if [ -d /dev/shm ] && files=$(mktemp -d /dev/shm/tapstep-fuzz-run-XXXXXX 2>/dev/null); then :; else files=$runs; fi
trap 'rm -rf "$runs" "$files"' EXIT

# One target: the corpus replayed once, then WORKERS fuzzing processes sharing one scratch corpus.
# Leaves RUNS/NAME.result: "EXECUTIONS FAILURES".
fuzz_one() {
  local name=$1 exe=$here/$build/fuzz/fuzz_$1 corpus=$here/tests/fuzz/corpus/$1
  local out=$scratch/$name tmp=$files/$name execs=0 failures=0 w n
  # Each run starts from the committed corpus: what it finds is kept until the next run.
  rm -rf "$out"
  mkdir -p "$out/corpus" "$tmp"
  export TAPSTEP_FUZZ_TMP=$tmp
  local common=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/")
  local dict=$here/tests/fuzz/dict/$name.dict fuzzing=()
  [ -f "$dict" ] && fuzzing+=(-dict="$dict")

  local seeds=()
  [ -d "$corpus" ] && mapfile -t seeds < <(find "$corpus" -type f | sort)
  if [ ${#seeds[@]} -gt 0 ]; then
    if "$exe" "${common[@]}" "${seeds[@]}" >"$runs/$name.replay.log" 2>&1; then
      execs=$((execs + ${#seeds[@]}))
    else
      failures=$((failures + 1))
      cp "$runs/$name.replay.log" "$out/replay.log"
      echo "fuzz_$name: the committed corpus fails (log: $out/replay.log)" >&2
      grep -m 3 -E 'ERROR|invariant|SUMMARY|Running: ' "$out/replay.log" >&2
    fi
  fi

  local pids=()
  for ((w = 0; w < workers; w++)); do
    "$exe" "${common[@]}" ${fuzzing[@]+"${fuzzing[@]}"} -max_total_time="$seconds" -seed=$((RANDOM * 32768 + RANDOM + w)) \
      "$out/corpus" ${seeds[@]+"$corpus"} >"$runs/$name.$w.log" 2>&1 &
    pids+=($!)
  done
  for ((w = 0; w < workers; w++)); do
    if ! wait "${pids[$w]}"; then
      failures=$((failures + 1))
      {
        echo "fuzz_$name: worker $w failed:"
        grep -m 3 -E 'ERROR|invariant|SUMMARY|Test unit written' "$runs/$name.$w.log"
      } >&2
      cp "$runs/$name.$w.log" "$out/failure-$w.log"
    fi
    n=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$runs/$name.$w.log" | tail -n 1)
    execs=$((execs + ${n:-0}))
  done
  echo "$execs $failures" >"$runs/$name.result"
}

echo "fuzz: ${#targets[@]} targets, ${seconds}s each, $workers workers each"
for name in "${targets[@]}"; do fuzz_one "$name" & done
wait

passed=0
failed=0
for name in "${targets[@]}"; do
  read -r execs failures <"$runs/$name.result" 2>/dev/null || { execs=0; failures=1; }
  printf 'fuzz_%-8s %10s executions, %s failures\n' "$name" "$execs" "$failures"
  if [ "$failures" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
[ "$failed" -eq 0 ] || echo "fuzz: failing inputs are in $scratch/NAME/ (crash-*, leak-*, timeout-*, oom-*)"
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
