#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds every artefact of a release from the files that git knows, into dist/ (or the folder
# given), with their SHA256SUMS: the source package and the .deb for this machine's Debian
# release, velmora.exe for 64- and 32-bit Windows and their Windows Installer packages, and the web
# page with its folder for a web server, served/. The Windows files are signed when
# VELMORA_SIGNING_PKCS12 names a certificate (cmake/sign.cmake). Each build is made in a folder of
# its own, at SOURCE_DATE_EPOCH from debian/changelog, so that two releases of one tree are the same
# to the byte wherever and whenever they are made. What it cannot make, it names, with the reason,
# and it then ends with status 1.
#   VELMORA_RELEASE_ONLY   optional: the artefacts to make, some of "deb windows windows-x86 web"
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dist=$(realpath -m "${1:-$top/dist}")
only=${VELMORA_RELEASE_ONLY:-deb windows windows-x86 web}

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-release.XXXXXX")
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

export SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$top/debian/changelog" -STimestamp)
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -SVersion)
# The tree as git knows it, without build folders or anything else left beside it, its files
# readable by all whatever the umask of the one who runs this (the source package holds their modes).
src=$work/velmora-$version
(umask 022 && mkdir "$src" && cd "$top" && git ls-files -z | xargs -0 cp --parents --no-dereference -t "$src")

rm -rf "$dist"
mkdir -p "$dist"
missing=()
log=$work/log
parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-6}

step() {  # step NAME COMMAND...: runs a build, its output in a log; on failure, says so
  local name=$1
  shift
  echo "release: $name"
  if ! "$@" >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    missing+=("$name: the build failed (its end is above)")
    return 1
  fi
}

if [[ " $only " == *" deb "* ]]; then
  # The source package and the binary package, as Debian builds them: the .buildinfo and .changes,
  # which record the build's own time and machine, stay out of the release.
  if ! unmet=$(cd "$src" && dpkg-checkbuilddeps 2>&1); then
    missing+=("the source package and the .deb: ${unmet#dpkg-checkbuilddeps: error: }")
  elif step "the source package and the .deb" \
      env -C "$src" DEB_BUILD_OPTIONS="parallel=$parallel" dpkg-buildpackage --no-sign; then
    cp "$work/velmora_$version.dsc" "$work/velmora_$version.tar.xz" "$dist/"
    cp "$work"/velmora_"$version"_*.deb "$dist/"
  fi
fi

windows_build() {  # windows_build PRESET FOLDER MSI
  local preset=$1 folder=$2 msi=$3 build=$work/build-$1
  step "velmora.exe and $msi ($preset)" \
    sh -c 'cd "$1" && cmake --preset "$2" -B "$3" -DBUILD_TESTING=OFF -DVELMORA_BUILD_BENCHMARKS=OFF &&
           cmake --build "$3" -j "$4"' sh "$src" "$preset" "$build" "$parallel" || return 0
  mkdir -p "$dist/$folder"
  cp "$build/app/velmora.exe" "$dist/$folder/velmora.exe"
  cp "$build/$msi" "$dist/"
}
for preset in windows windows-x86; do
  if [[ " $only " == *" $preset "* ]]; then
    if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wixl >/dev/null; then
      missing+=("the Windows programs ($preset): mingw-w64 or wixl is not installed (scripts/setup.sh test)")
    elif [ "$preset" = windows ]; then
      windows_build windows windows-x64 "velmora-$version.msi"
    else
      windows_build windows-x86 windows-x86 "velmora-$version-x86.msi"
    fi
  fi
done

if [[ " $only " == *" web "* ]]; then
  if ! command -v emcc >/dev/null; then
    missing+=("the web page: emscripten is not installed (scripts/setup.sh test)")
  elif step "the web page" env NODE_PATH=/usr/share/nodejs \
      sh -c 'cd "$1" && cmake --preset web -B "$2" -DBUILD_TESTING=OFF && cmake --build "$2" -j "$3"' \
      sh "$src" "$work/build-web" "$parallel"; then
    cp "$work/build-web/app/velmora.html" "$dist/"
    # The folder to put on a web server, where the web build makes one.
    if [ -d "$work/build-web/app/served" ]; then
      cp -R "$work/build-web/app/served" "$dist/served"
    fi
  fi
fi

# One line for each file, in the form that "sha256sum --check" reads, sorted by name.
(cd "$dist" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort | xargs -r sha256sum >SHA256SUMS)
signed="unsigned: VELMORA_SIGNING_PKCS12 is not set"
[ -n "${VELMORA_SIGNING_PKCS12:-}" ] && signed="signed with $(basename "$VELMORA_SIGNING_PKCS12")"
echo "release: $(grep -c . "$dist/SHA256SUMS") files in $dist, listed in SHA256SUMS; the Windows files $signed"
if [ ${#missing[@]} -gt 0 ]; then
  echo "release: not made:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
