#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for SECONDS
# (default 60), then prints each target's runs and findings.
#
#   fuzz/run.sh [SECONDS] [TARGET...]    every target when none is named
#
# Environment: FUZZ_JOBS targets side by side (default 1), FUZZ_RUNS stops a
# target after that many runs (SECONDS 0: no time limit). Each target's
# corpus grows in build-fuzz/fuzz-work/<target>/corpus, starting from the
# seeds in fuzz/corpus/<target>; inputs that fail land in .../findings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
build="$root/build-fuzz"
work="$build/fuzz-work"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DLUMIRA_FUZZ=ON -DLUMIRA_TESTS=OFF -DLUMIRA_BENCH=OFF >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/fuzz/targets/*.cpp; do
    name="$(basename "$source" .cpp)"
    targets+=("$name")
  done
fi
# Only the targets to run are built.
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-3}" --target "${targets[@]/#/fuzz_}"

run_one() {
  local t="$1"
  local dir="$work/$t"
  rm -rf "$dir/findings"
  mkdir -p "$dir/corpus" "$dir/findings"
  cp -n "$root/fuzz/corpus/$t/"* "$dir/corpus/" 2>/dev/null || true
  # The parsers' own console lines (libxml2's errors among them) would fill
  # the disk; libFuzzer's and the sanitizers' reports still come through.
  local args=(-print_final_stats=1 -close_fd_mask=3 -artifact_prefix="$dir/findings/")
  [ "$seconds" != 0 ] && args+=(-max_total_time="$seconds")
  [ -n "${FUZZ_RUNS:-}" ] && args+=(-runs="$FUZZ_RUNS")
  [ -f "$root/fuzz/dict/$t.dict" ] && args+=(-dict="$root/fuzz/dict/$t.dict")
  local status=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    nice -n 19 "$build/fuzz/fuzz_$t" "${args[@]}" "$dir/corpus" >"$dir/log.txt" 2>&1 || status=$?
  local runs
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log.txt" | tail -1)"
  # Crashes, leaks, time-outs and memory overruns; a slow unit is only noted.
  local findings
  findings="$(find "$dir/findings" -type f ! -name 'slow-unit-*' | wc -l)"
  echo "$t ${runs:-0} $findings $status" >"$dir/result"
}
export -f run_one
export root build work seconds

printf '%s\n' "${targets[@]}" | xargs -P "${FUZZ_JOBS:-1}" -I{} bash -c 'run_one {}'

printf '%-20s %14s %9s\n' target runs findings
failed=0
for t in "${targets[@]}"; do
  read -r name runs findings status <"$work/$t/result"
  printf '%-20s %14s %9s\n' "$name" "$runs" "$findings"
  if [ "$status" != 0 ] || [ "$findings" != 0 ]; then failed=1; fi
done
[ $failed = 0 ] || echo "findings and logs: $work/<target>/"
exit $failed
