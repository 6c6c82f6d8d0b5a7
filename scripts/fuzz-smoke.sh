#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) and runs each one from its
# committed corpus.
#
# By default (the test command) every target makes a fixed number of runs from a fixed seed and
# an empty working corpus, never reloaded during the run, so each run explores the same inputs on
# any machine, however fast:
#   FUZZ_RUNS   runs per target (default 20000)     FUZZ_SEED   libFuzzer seed (default 1)
# For longer exploration by hand, FUZZ_SECONDS=600 runs each target that long with a random seed,
# and keeps what it finds in build/fuzz/corpus/<target> for the next such run.
# Nothing is ever written into the committed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz
targets=(HostChunk PresetFile BankFile StoredValue)

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_SANITIZER=address -DORV_BUILD_FUZZ=ON -DORV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz}"

if [ -n "${FUZZ_SECONDS:-}" ]; then
  mode=(-max_total_time="$FUZZ_SECONDS")
  describe="${FUZZ_SECONDS}s"
  # A run that outlasts its time by far has hung.
  wall=$((FUZZ_SECONDS + 600))
else
  runs="${FUZZ_RUNS:-20000}"
  seed="${FUZZ_SEED:-1}"
  # The periodic reload of the corpus goes by the clock: off, or the runs would differ.
  mode=(-runs="$runs" -seed="$seed" -reload=0)
  describe="$runs runs, seed $seed"
  wall=900
fi

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in "${targets[@]}"; do
  work="$build/corpus/$target"
  # A repeatable run starts from the committed corpus alone.
  [ -n "${FUZZ_SECONDS:-}" ] || rm -rf "$work"
  mkdir -p "$work"
  log="$build/fuzz$target.log"
  rm -f "$build"/fuzz"$target"-*
  echo "=== fuzz$target, $describe ==="
  if ! timeout --kill-after=30 "$wall" "$build/fuzz/fuzz$target" "${mode[@]}" -max_len=32768 -timeout=10 \
      -artifact_prefix="$build/fuzz$target-" -print_final_stats=1 "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "fuzz$target failed; the input is in $build/fuzz$target-*" >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$log"
done
echo "Fuzz targets ran clean."
