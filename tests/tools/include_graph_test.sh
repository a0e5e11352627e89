#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The include graph check on small trees: each fault is found and named,
# and a clean tree passes.
#   tests/tools/include_graph_test.sh PATH/TO/include_graph
set -euo pipefail
graph=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() {
  echo "include_graph_test: $*" >&2
  exit 1
}
# expect STATUS TEXT: runs the check over $tree and wants both.
expect() {
  local status=0 out
  out=$("$graph" "$tree" 2>&1) || status=$?
  [ "$status" = "$1" ] || fail "status $status, not $1, for: $out"
  grep -qF -- "$2" <<<"$out" || fail "no \"$2\" in: $out"
}

# A layer with a public header, a private one and a layer above it.
mkdir -p "$tree/low/include/tarvelin" "$tree/high"
printf '#include <cstdint>\n' >"$tree/low/include/tarvelin/low.h"
printf '#include <tarvelin/low.h>\n#include "low_internal.h"\n' >"$tree/low/low.cpp"
printf '#pragma once\n' >"$tree/low/low_internal.h"
printf '#include <tarvelin/low.h>\n' >"$tree/high/high.cpp"
expect 0 "0 finding(s)"

# Files: a header including a unit whose source includes the header.
printf '#include "b.h"\n' >"$tree/high/a.h"
printf '#pragma once\n' >"$tree/high/b.h"
printf '#include "b.h"\n#include "a.h"\n' >"$tree/high/b.cpp"
expect 1 "loop between files: high/a -> high/b -> high/a"
rm "$tree/high/a.h" "$tree/high/b.h" "$tree/high/b.cpp"

# Folders: the lower layer reaching up, through a header named by its path.
printf '#include "high/high.h"\n' >"$tree/low/up.cpp"
printf '#pragma once\n' >"$tree/high/high.h"
expect 1 "loop between folders: high -> low -> high"
rm "$tree/low/up.cpp"

# A crowded folder: high (its source and header) and thirteen more units.
for i in $(seq 1 13); do printf '\n' >"$tree/high/unit_$i.cpp"; done
expect 1 "high holds 14 units side by side (at most 12)"
