#!/usr/bin/env bash
# Installs with apt-get whatever the build and the tests need and is missing.
# Sourced by run.sh and test.sh; does nothing when everything is present.
set -euo pipefail

zym_packages=(
  cmake ninja-build ccache g++ clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgcrypt20-dev
  zlib1g-dev libexpat1-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri
  libopenal-dev libopenal1 sox lld
  libenet-dev libsqlite3-dev
  zip unzip python3 libxml2-utils
  imagemagick
  libx11-dev libxtst-dev xvfb
  libfreetype-dev fonts-dejavu-core tesseract-ocr
  librsvg2-dev librsvg2-bin
)

zym_install_deps() {
  local missing=()
  for p in "${zym_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
