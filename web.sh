#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the lesson and the explorer for the browser: one self-contained page
# each that works offline, from disk or from any static server; prints their
# paths.
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure_packages.sh @tools/web_packages.txt
# Emscripten's tools find their Node.js modules here also under a Node.js
# that is not Debian's own.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" >/dev/null
echo "$PWD/build/web/beugung.html"
echo "$PWD/build/web/beugung-explorer.html"
