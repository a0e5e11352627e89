#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Wall time of the whole automatic lesson in beugung-record (80 s of lesson
# time), set beside the process start alone and with the GIF beside without
# it, as medians of several runs in this one run of the script.
#   bench/record_lesson.sh [build/release/beugung-record] [runs, default 9]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
RECORD=${1:-$root/build/release/beugung-record}
RUNS=${2:-9}
GIF_SIZE_LIMIT=438890  # bytes of the lesson's GIF before its writer was redone
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

median() {  # command... -> median wall time of RUNS runs, in ms
  local t0 t1 i
  for ((i = 0; i < RUNS; i++)); do
    t0=$(date +%s%N)
    "$@" >/dev/null
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000))
  done | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", v[int((NR + 1) / 2)] / 1000 }'
}

start=$(median "$RECORD" --help)
plain=$(median "$RECORD" -- /a)
gif=$(median "$RECORD" --gif "$out/lesson.gif" -- /a)
size=$(stat -c %s "$out/lesson.gif")
awk -v s="$start" -v p="$plain" -v g="$gif" -v z="$size" -v zl="$GIF_SIZE_LIMIT" 'BEGIN {
  verdict = "";
  printf "%-36s %9.2f ms\n", "process start (--help)", s;
  r = p / s; printf "%-36s %9.2f ms  %5.2f x start    (target <= 2)%s\n", "automatic lesson", p, r, r <= 2 ? "" : "  MISSED";
  r = g / p; printf "%-36s %9.2f ms  %5.2f x lesson   (target <= 3)%s\n", "automatic lesson with --gif", g, r, r <= 3 ? "" : "  MISSED";
  printf "%-36s %9d bytes (target <= %d)%s\n", "GIF of the whole lesson", z, zl, z <= zl ? "" : "  MISSED";
}'
