#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the explorer's pictures for the README from runs on virtual time, so
# they come out byte for byte the same on every run: docs/explorer-n3.png
# (three sources: false orders at large angles) and docs/explorer-n100.png
# (a hundred: the sum lies on the exact curve), both for a slit of 6 lambda.
#   tools/make_explorer_media.sh [PATH/TO/beugung-record]   (default: a release build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ $# -ge 1 ]; then
  record=$1
else
  tools/ensure_packages.sh $(cat tools/build_packages.txt)
  cmake --preset release >/dev/null
  cmake --build --preset release --target beugung-record -j "$(nproc)" >/dev/null
  record=build/release/beugung-record
fi
mkdir -p docs

# COUNT clicks at screen pixel X,Y, 200 ms apart from START ms on.
clicks() {  # START X Y COUNT
  local i
  for i in $(seq 0 $(($4 - 1))); do echo "--click $(($1 + 200 * i)):$2,$3"; done
}

# The explorer starts at b = 4 lambda, N = 10, theta = 10 degrees. Button
# centres: "+" of b (221, 320), "-" and "+" of N (189, 368) and (221, 368),
# "+" of theta (221, 392). Four clicks make b = 6 lambda, and eight more the
# angle 14 degrees, near the first side maximum, for the phasor chain.
setup="$(clicks 500 221 320 4) $(clicks 1500 221 392 8)"
# shellcheck disable=SC2086  # each option is words of its own
"$record" --program explorer $setup $(clicks 4000 189 368 3) \
  --png 5000:docs/explorer-n3.png --key 5500:27
# shellcheck disable=SC2086
"$record" --program explorer $setup $(clicks 4000 221 368 3) \
  --png 5000:docs/explorer-n100.png --key 5500:27
ls -l docs/explorer-n3.png docs/explorer-n100.png
