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
# intercept_tls_get_addr=0: the leak checker of this toolchain can crash
# scanning the dynamic TLS blocks it records for the GL driver's threads,
# depending on where memory happens to lie; without the interception it scans
# static TLS, from which those blocks are still reached.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
