#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian packages beugung and libtarvelin-dev into build/packages/
# and prints their paths. beugung carries the pages for the browser as well,
# built first by ./web.sh. Installs the Debian packages it needs when missing.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
tools/ensure_packages.sh @tools/build_packages.txt @tools/package_packages.txt @tools/web_packages.txt
# The pages, into build/web; only their paths would go to the output, which
# is the packages' alone.
./web.sh >/dev/null

# Debian's own compiler and linker flags (hardening, and source paths
# written relative so that nothing installed names this tree). Without
# link-time optimisation: g++ 12 writes the build directory unmapped into the
# debug lines of fat LTO objects, and the archives would name this tree.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
build=build/package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DBEUGUNG_WINDOW=ON -DBEUGUNG_TESTS=OFF -DBEUGUNG_BENCH=OFF -DBEUGUNG_LTO=OFF \
  -DBEUGUNG_WEB_PAGES="$root/build/web" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" >/dev/null

out=build/packages
rm -rf "$out"
mkdir -p "$out"
if ! (cd "$build" && cpack -G DEB -B "$root/$out/work" >cpack.log 2>&1); then
  cat "$build/cpack.log" >&2
  exit 1
fi
mv "$out"/work/*.deb "$out"/
rm -rf "$out/work"
ls -1 "$root/$out"/*.deb
