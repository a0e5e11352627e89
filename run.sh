#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the lesson and the recorder (release) and starts the lesson;
# arguments go to the program, e.g. ./run.sh /a. ./run.sh explorer starts
# the explorer instead, with the arguments after it, e.g.
# ./run.sh explorer anordnung=gitter K=5. Installs only what building and
# running them needs.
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
program=beugung
if [ "${1-}" = explorer ]; then
  program=beugung-explorer
  shift
fi
cmake --build --preset release --target "$program" beugung-record -j "$(nproc)" | quiet_when_done >&2
exec "build/release/$program" "$@"
