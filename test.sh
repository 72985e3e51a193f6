#!/usr/bin/env bash
# Sets up what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test once through ctest: each case
# alone, each test program's cases together in one process, and each fuzz
# target over its seeds.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
build=build-sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIRA_SANITIZE=ON >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
