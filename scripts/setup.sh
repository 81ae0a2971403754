#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs, from Debian's packages, what is missing for one purpose: "run" (the default) is what
# building and starting Velmora needs; "test" adds the tools of the test suite; "bench" adds the
# benchmark library and what the whole-process measurements build against.
set -euo pipefail
purpose=${1:-run}

# The Liberation fonts 2: fonts-liberation2 on Debian 12, fonts-liberation from Debian 13 on,
# where the other name is a transitional package.
fonts=fonts-liberation
if grep -qx 'VERSION_CODENAME=bookworm' /etc/os-release 2>/dev/null; then
  fonts=fonts-liberation2
fi
build=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libxcb1-dev
  "$fonts" fontconfig
)
tests=(
  libgtest-dev
  # the desktop tests: an X server, a window manager, real input, screenshots, the screen reader
  xvfb xauth openbox xdotool x11-utils wmctrl imagemagick fonts-dejavu-core
  python3 python3-pyatspi at-spi2-core dbus procps strace valgrind
  # what libdbus runs to start a session bus of its own, which the program must not let it do
  dbus-x11
  # Wayland sessions and Qt's own texts
  weston xwayland qt6-wayland qt6-translations-l10n
  # the Windows programs, 64- and 32-bit, cross-built and run under Wine (wine32 on the i386
  # architecture, which is added for it); the picture decoded at build time; signing; the
  # installer packages' summary set with olefile, so that they repeat to the byte
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev googletest wine wine64 msitools python3-olefile
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev wine32:i386
  libjpeg-turbo-progs osslsigncode openssl
  # its installer, built with WiX on Debian
  wixl
  # the web page: emscripten, the window font cut down with the font tools, and two browsers that
  # the tests drive through npm's playwright-core and puppeteer-core
  emscripten python3-fonttools python3-brotli chromium firefox-esr
  # packaging: the source package and its .deb, their checks, a fresh system to build and install
  # them in, and a look at what differs between two builds that should not
  build-essential dpkg-dev debhelper file desktop-file-utils appstream lintian mmdebstrap diffoscope-minimal
  # the licence check, which leaves out what .gitignore names (such as the build folders) through git
  reuse git
  # the icon, rendered from its SVG
  librsvg2-bin
)
bench=(
  libbenchmark-dev libx11-dev libxdamage-dev
)

case "$purpose" in
  run) packages=("${build[@]}") ;;
  test) packages=("${build[@]}" "${tests[@]}") ;;
  bench) packages=("${build[@]}" "${tests[@]}" "${bench[@]}") ;;
  *) echo "setup: usage: setup.sh [run|test|bench]" >&2; exit 2 ;;
esac

# Node and npm where the machine has none of its own: another Node (from nodesource, say) stays.
if [ "$purpose" != run ]; then
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null; then
  sudo=(sudo)
fi
# Debian's wine32 is a package of the i386 architecture.
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  if [ "$(id -u)" -ne 0 ] && [ ${#sudo[@]} -eq 0 ]; then
    echo "setup: wine32 needs the i386 architecture; as root, run: dpkg --add-architecture i386" >&2
    exit 1
  fi
  echo "setup: adding the i386 architecture (dpkg --add-architecture i386), for wine32, which runs the 32-bit Windows program's tests"
  "${sudo[@]}" dpkg --add-architecture i386
fi
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: these packages are missing: ${missing[*]}" >&2
    echo "setup: as root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
log=$(mktemp -t velmora-setup.XXXXXX.log)
echo "setup: installing ${#missing[@]} packages (${missing[*]}); log in $log"
if ! { "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q && DEBIAN_FRONTEND=noninteractive \
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q \
  --no-install-recommends "${missing[@]}"; } </dev/null >"$log" 2>&1; then
  echo "setup: apt-get failed; the end of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
