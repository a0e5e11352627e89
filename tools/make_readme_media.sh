#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the README's pictures from the automatic lesson on virtual time, so
# they come out byte for byte the same on every run: docs/lesson.gif (the
# whole lesson) and docs/scene1.png ... docs/scene4.png (a moment in each
# scene once its animation has drawn most of its picture), and the scenes in
# English in docs/en/.
#   tools/make_readme_media.sh [PATH/TO/beugung-record]   (default: a release build)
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
  cmake --build --preset release --target beugung-record program_icon -j "$(nproc)" >/dev/null
  record=build/release/beugung-record
fi
icon_maker=$(dirname "$record")/program_icon
mkdir -p docs
# The scenes run from about 0.5, 21, 41.5 and 62 s of the automatic lesson;
# the wavelets, arcs and the curve are complete 9 to 10 s into their scene.
"$record" --gif docs/lesson.gif \
  --png 10000:docs/scene1.png --png 35000:docs/scene2.png \
  --png 56000:docs/scene3.png --png 77000:docs/scene4.png -- /a
# The same moments in English, whatever locales the machine has installed.
mkdir -p docs/en
LC_ALL=en_US.UTF-8 "$record" --png 10000:docs/en/scene1.png --png 35000:docs/en/scene2.png \
  --png 56000:docs/en/scene3.png --png 77000:docs/en/scene4.png -- /a
# The icons the package installs, at 128 pixels, for the README.
if [ -x "$icon_maker" ]; then
  icons=$(mktemp -d)
  mkdir -p "$icons/128"
  trap 'rm -rf "$icons"' EXIT
  for program in lesson explorer; do "$icon_maker" "$program" "$icons" 128; done
  cp "$icons/128/beugung.png" docs/icon-beugung.png
  cp "$icons/128/beugung-explorer.png" docs/icon-beugung-explorer.png
fi
ls -l docs/lesson.gif docs/scene?.png docs/en/scene?.png docs/icon-*.png
