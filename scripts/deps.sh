#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Wickfen need,
# only those that are missing; uses sudo when not run as root. Mesa's EGL and its DRI drivers
# (llvmpipe) give headless runs an offscreen GL renderer without a display or GPU. clang and
# its libFuzzer runtime build the fuzz targets (`make fuzz`), a second compiler for the tree.
# desktop-file-utils and appstream validate the installed menu entry and AppStream file (the
# install test); dpkg-dev's dpkg-shlibdeps finds the Debian package's library dependencies.
# Xvfb gives the window tests an X server of their own (fullscreen toggles and resizes under X).
set -euo pipefail

packages=(
  cmake g++ make pkg-config python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev
  libegl-mesa0 libgl1-mesa-dri libglx-mesa0
  nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-quicksand
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev
  xvfb
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
