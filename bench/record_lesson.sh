#!/usr/bin/env bash
# Wall time of the whole automatic lesson in beugung-record, with and without
# the GIF, against the lesson's own 80 s.
#   bench/record_lesson.sh [build/release/beugung-record]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
RECORD=${1:-$root/build/release/beugung-record}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

wall() {  # command... -> seconds
  local t0 t1
  t0=$(date +%s.%N)
  "$@"
  t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'
}

plain=$(wall "$RECORD" -- /a)
gif=$(wall "$RECORD" --gif "$out/lesson.gif" -- /a)
echo "automatic lesson (80 s of lesson time):"
echo "  without GIF: $plain s"
echo "  with GIF:    $gif s ($(stat -c %s "$out/lesson.gif") bytes)"
