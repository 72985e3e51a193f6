#!/usr/bin/env bash
# Sets up what is missing, builds and starts the client on the sample bundle
# (or on the bundle given). Without a display it runs headless for a few
# frames. Options are lumira's: [--headless] [--frames N] [--screenshot FILE]
# [--writable DIR] [BUNDLE_DIR].
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
args=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  args=(--headless --frames 5)
fi
exec "$build/app/lumira" "${args[@]}" "$@"
