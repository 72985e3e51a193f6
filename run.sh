#!/usr/bin/env bash
# Sets up what is missing, builds and runs the program's main job.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
exec "$build/battle/battle_demo" "$PWD/bundle/" "$@"
