#!/usr/bin/env bash
# Installs what the build, the tests and the test peers need. Idempotent and
# quiet when everything is already there.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  # archives and certificates used by tests
  zip unzip openssl
  # game-server link: libuv, OpenSSL 3, Jansson; node runs the pomelo test peer
  libuv1-dev libssl-dev libjansson-dev nodejs
  # engine layer: property lists, images, GL (GLFW window or Mesa EGL headless)
  libxml2-dev libpng-dev zlib1g-dev
  # JPEG (TurboJPEG), WebP and TIFF images, opened on first use; djpeg for
  # the JPEG benchmark's reference
  libturbojpeg0-dev libwebp-dev libtiff-dev libjpeg-turbo-progs
  libegl-dev libgles-dev libglfw3-dev libegl-mesa0 libgl1-mesa-dri
  # sound: OpenAL Soft mixes and plays, libsndfile decodes Ogg Vorbis, MP3 and WAV
  libopenal-dev libsndfile1-dev
  # script host: LuaJIT, the tolua++ runtime and the LuaSocket core, all static
  libluajit-5.1-dev libtolua++5.1-dev lua-socket-dev
  # zip archives (the extended zip reader)
  libminizip-dev
  # HTTP requests and string packing; loopback test server and benchmark
  libcurl4-openssl-dev python3 curl
  # opening URLs on the desktop
  xdg-utils
  # launch: lua-cjson and LuaFileSystem, linked statically into the program
  lua-cjson-dev lua-filesystem-dev
  # data-file readers: xmllint for the property-list benchmark
  libxml2-utils
  # interface: the text engine (Pango, cairo, HarfBuzz, fontconfig, FreeType)
  # with CJK and Latin fonts; layout and armature JSON through rapidjson
  libpango1.0-dev libcairo2-dev libharfbuzz-dev libfontconfig-dev libfreetype-dev
  fonts-wqy-microhei fonts-liberation2 rapidjson-dev
  # fuzzing (clang with libFuzzer), the window path under a virtual display,
  # and a compiler cache for rebuilds
  clang libclang-rt-14-dev xvfb xauth ccache
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# npm packages of the test peers, pinned by their lock files. npm ci leaves a
# copy of the lock in node_modules; a newer lock file means a fresh install.
if ! command -v npm >/dev/null 2>&1; then
  echo "setup: installing npm"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq npm >/dev/null
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
for peer in "$root/tests/peers/pomelo" "$root/tests/peers/websocket"; do
  stamp="$peer/node_modules/.package-lock.json"
  if [ ! -f "$stamp" ] || [ "$peer/package-lock.json" -nt "$stamp" ]; then
    echo "setup: installing npm packages of ${peer#$root/}"
    (cd "$peer" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  fi
done
