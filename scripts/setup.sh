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
  # engine layer: property lists, images, GL (GLFW window or Mesa EGL headless)
  libxml2-dev libpng-dev zlib1g-dev libssl-dev
  libegl-dev libgles-dev libglfw3-dev libegl-mesa0 libgl1-mesa-dri
  # script host: LuaJIT, the tolua++ runtime and the LuaSocket core, all static
  libluajit-5.1-dev libtolua++5.1-dev lua-socket-dev
  # data-file readers: xmllint for the property-list benchmark
  libxml2-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
