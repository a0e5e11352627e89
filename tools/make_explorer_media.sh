#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the explorer's pictures for the README from runs on virtual time, so
# they come out byte for byte the same on every run: docs/explorer-n3.png
# (a slit of 3,3 um in green light with three sources: false orders at large
# angles), docs/explorer-n100.png (a hundred: the sum lies on the exact
# curve) and docs/explorer-grating-white.png (a grating in white light: the
# orders as spectra, overlapping from the second on).
#   tools/make_explorer_media.sh [PATH/TO/beugung-record]   (default: a release build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The pictures show the programs' own German, whatever the caller's locale.
export LC_ALL=C
unset LANGUAGE
cd "$root"
if [ $# -ge 1 ]; then
  record=$1
else
  tools/ensure_packages.sh @tools/build_packages.txt
  cmake --preset release >/dev/null
  cmake --build --preset release --target beugung-record -j "$(nproc)" >/dev/null
  record=build/release/beugung-record
fi
mkdir -p docs

# One picture of the explorer started with the words given, taken at 1,5 s.
picture() {  # FILE WORD...
  local file=$1
  shift
  "$record" --program explorer --png "1500:$file" --key 2000:27 -- "$@"
}

slit="b=3.3 lambda=550 theta=14"
# shellcheck disable=SC2086  # the words are words of their own
picture docs/explorer-n3.png $slit N=3
# shellcheck disable=SC2086
picture docs/explorer-n100.png $slit N=100
picture docs/explorer-grating-white.png anordnung=gitter K=20 g=4 b=1 lambda=weiss \
  N=10 bereich=45 belichtung=lang theta=8 m=1
ls -l docs/explorer-n3.png docs/explorer-n100.png docs/explorer-grating-white.png
