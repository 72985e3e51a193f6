#!/usr/bin/env bash
# Writes the scripting guide (docs/scripting.md and docs/scripting/) again from
# the live registration: builds the generator in the release build folder and
# runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LUMIRA_BUILD_DIR:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target update_scripting_guide
