#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the explorer's pictures for the README from runs on virtual time, so
# they come out byte for byte the same on every run: docs/explorer-n3.png
# (a slit of 3,3 um in green light with three sources: false orders at large
# angles), docs/explorer-n100.png (a hundred: the sum lies on the exact
# curve) and docs/explorer-grating-white.png (a grating in white light: the
# orders as spectra, overlapping from the second on); the same in English
# in docs/en/.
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

# One picture of the explorer started with the words given, taken at 1,5 s,
# in the locale given.
picture() {  # LOCALE FILE WORD...
  local locale=$1 file=$2
  shift 2
  LC_ALL=$locale "$record" --program explorer --png "1500:$file" --key 2000:27 -- "$@"
}

# The three pictures into the folder given.
pictures() {  # FOLDER LOCALE
  local slit="b=3.3 lambda=550 theta=14" l=$2
  # shellcheck disable=SC2086  # the words are words of their own
  picture "$l" "$1/explorer-n3.png" $slit N=3
  # shellcheck disable=SC2086
  picture "$l" "$1/explorer-n100.png" $slit N=100
  picture "$l" "$1/explorer-grating-white.png" anordnung=gitter K=20 g=4 b=1 lambda=weiss \
    N=10 bereich=45 belichtung=lang theta=8 m=1
  ls -l "$1/explorer-n3.png" "$1/explorer-n100.png" "$1/explorer-grating-white.png"
}

pictures docs C
# The same in English, whatever locales the machine has installed.
mkdir -p docs/en
pictures docs/en en_US.UTF-8
