#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Korvi need.
# Safe to run again: apt-get skips what is already there, and the package
# lists are refreshed only when a package is actually missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates
  g++ clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libenchant-2-dev
  libcurl4-openssl-dev libzip-dev libsodium-dev libsecret-1-dev libbrotli-dev libssl-dev openssl
  libcairo2-dev libpango1.0-dev libfontconfig-dev libfreetype-dev libharfbuzz-dev libxml2-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-symbola
  hunspell-en-us
  nodejs npm
  xvfb xauth webkit2gtk-driver dbus dbus-x11 at-spi2-core
  epubcheck poppler-utils imagemagick
)

# One question to dpkg for the whole list (one per package cost most of a
# build that has nothing to install); a package it does not know is missing.
declare -A installed=()
while read -r name status; do
  if [[ "$status" == "install ok installed" ]]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for p in "${packages[@]}"; do
  # nodejs/npm may come from elsewhere on the machine; a working node is enough.
  if [[ "$p" == nodejs || "$p" == npm ]] && command -v node >/dev/null && command -v npm >/dev/null; then
    continue
  fi
  if [[ -z "${installed[$p]:-}" ]]; then missing+=("$p"); fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
