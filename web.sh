#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the lesson and the explorer for the browser: one self-contained page
# each that works offline, from disk or from any static server, and the start
# page index.html beside them that links them. Shows the build's progress and
# prints the pages' paths at its end (the start page's first); errors go to
# the error stream.
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure_packages.sh @tools/web_packages.txt
# Emscripten's tools find their Node.js modules here also under a Node.js
# that is not Debian's own.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
# CMake's progress lines while something is built; a build with nothing to do
# prints only "Built target" lines, and those are dropped.
quiet_when_done() {
  grep --line-buffered -v -E '^\[ *[0-9]+%\] Built target |^Consolidate compiler generated dependencies' || [ $? -eq 1 ]
}
cmake --build --preset web -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" | quiet_when_done
echo "$PWD/build/web/index.html"
echo "$PWD/build/web/beugung.html"
echo "$PWD/build/web/beugung-explorer.html"
