#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every benchmark of the tree, one after another, as one report: each figure
# beside its target, MISSED where it misses it, and at the end the misses
# counted. A missed target never fails the run: CI shows it, so that a
# regression is seen on the day it lands. A benchmark that cannot run at all
# is a broken build: the rest still run, and the status is then 1.
# Short measurements keep the whole to about three and a half minutes:
# SECONDS_MEASURED (default 5) for the windows and the pages, BENCH_MIN_TIME
# (default 0.1 s) for each of the primitives' runs.
#   bench/report.sh [build/release [build/web]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/release}")
web=$(realpath -m "${2:-$root/build/web}")
export SECONDS_MEASURED=${SECONDS_MEASURED:-5}
BENCH_MIN_TIME=${BENCH_MIN_TIME:-0.1}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
summary=()
missed_total=0
broken=0
ran=0
started=$(date +%s)

# Each filter reads a benchmark's status ($1), its output ($out/stdout and
# $out/stderr), prints the figures with their targets and returns 1 when the
# benchmark did not run to its end.

# The primitives' own table: each ratio and its target.
primitives() {
  if [ "$1" != 0 ] || ! grep -q '^primitive ' "$out/stdout"; then return 1; fi
  sed -n '/^primitive /,$p' "$out/stdout"
}

# Prints its figures beside their targets, MISSED where missed, and ends
# with 0, or with 1 after a miss.
as_is() {
  case "$1" in
    0) ;;
    1) grep -q 'MISSED' "$out/stdout" || return 1 ;;
    *) return 1 ;;
  esac
  cat "$out/stdout"
}

# measure_cpu.sh: status 1 both for a figure above its goal and for a window
# test that failed ("window test FAILED" on stderr). It prints each goal
# beside its figure.
window() {
  case "$1" in
    0) ;;
    1) if grep -q 'FAILED' "$out/stderr" || ! grep -q 'ABOVE THE GOAL' "$out/stdout"; then return 1; fi ;;
    *) return 1 ;;
  esac
  sed 's/  ABOVE THE GOAL$/  MISSED/' "$out/stdout"
}

# browser_bench.js: status 1 when a ratio is over its limit (its "OVER"
# lines), 2 when the page could not be measured.
browser() {
  case "$1" in
    0) ;;
    1) grep -q '^OVER ' "$out/stdout" || return 1 ;;
    *) return 1 ;;
  esac
  sed 's/^OVER .*/&  MISSED/' "$out/stdout"
}

# explorer_callgrind.sh: status 0 even when it measured nothing (no
# valgrind, no recorder, no count from a run), which here is a broken build.
callgrind() {
  if [ "$1" != 0 ] || grep -q 'nothing measured\|no count' "$out/stdout"; then return 1; fi
  cat "$out/stdout"
}

# $1: what, $2: its filter; the rest: the command.
bench() {
  local what=$1 filter=$2 status=0 t0 seconds shown missed
  shift 2
  echo "=== $what: ${*#"$root/"}"
  t0=$(date +%s)
  "$@" >"$out/stdout" 2>"$out/stderr" </dev/null || status=$?
  seconds=$(($(date +%s) - t0))
  if shown=$("$filter" "$status"); then
    echo "$shown"
    missed=$(grep -c 'MISSED' <<<"$shown" || true)
    missed_total=$((missed_total + missed))
    ran=$((ran + 1))
    summary+=("$(printf '%-26s %-26s %4d s' "$what" "$missed missed" "$seconds")")
  else
    cat "$out/stdout" "$out/stderr" | uniq | tail -n 20
    echo "COULD NOT RUN (status $status)"
    broken=$((broken + 1))
    summary+=("$(printf '%-26s %-26s %4d s' "$what" "COULD NOT RUN (status $status)" "$seconds")")
  fi
  echo
}

bench "primitives" primitives "$build/beugung_bench" \
  --benchmark_min_time="$BENCH_MIN_TIME" --benchmark_color=false
bench "recorder" as_is "$root/bench/record_lesson.sh" "$build/beugung-record"
bench "lesson in a window" window "$root/bench/measure_cpu.sh" "$build/beugung"
bench "explorer in a window" window "$root/bench/measure_cpu.sh" "$build/beugung-explorer"
bench "pages in Chromium" browser "$root/bench/browser_bench.sh" \
  "$web/beugung.html" "$web/beugung-explorer.html"
if [ -x "$root/bench/explorer_callgrind.sh" ]; then
  bench "explorer under callgrind" callgrind "$root/bench/explorer_callgrind.sh" "$build/beugung-record"
else
  summary+=("$(printf '%-26s skipped: no bench/explorer_callgrind.sh' "explorer under callgrind")")
fi

echo "=== summary"
printf '%s\n' "${summary[@]}"
line="$missed_total target$([ "$missed_total" = 1 ] || echo s) missed in $ran benchmark$([ "$ran" = 1 ] || echo s)"
[ "$broken" = 0 ] || line+=", $broken could not run"
echo "$line ($(($(date +%s) - started)) s)"
[ "$broken" = 0 ]
