#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the lesson and the recorder (release) and starts the lesson;
# arguments go to the program, e.g. ./run.sh /a
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure_packages.sh @tools/build_packages.txt
if [ ! -f build/release/CMakeCache.txt ]; then
  echo "Configuring the release build in build/release" >&2
  cmake --preset release >/dev/null
fi
# CMake's progress lines while something is built; a build with nothing to do
# prints only "Built target" lines, and those are dropped.
quiet_when_done() {
  grep --line-buffered -v -E '^\[ *[0-9]+%\] Built target |^Consolidate compiler generated dependencies' || [ $? -eq 1 ]
}
cmake --build --preset release --target beugung beugung-record -j "$(nproc)" | quiet_when_done >&2
exec build/release/beugung "$@"
