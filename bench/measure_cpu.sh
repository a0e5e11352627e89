#!/usr/bin/env bash
# Processor time of the lesson in a real window under Xvfb, from
# /proc/PID/stat (utime + stime), over 10 s while scene 1 animates and over
# 10 s in the final wait. Goals: under 5 % of one core animating, under 1 %
# waiting.
#   bench/measure_cpu.sh [build/release/beugung]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BEUGUNG=$(realpath "${1:-$root/build/release/beugung}")
PROBE=$(dirname "$BEUGUNG")/window_probe
"$root/tools/ensure_packages.sh" xvfb xdotool
. "$root/tests/window/x_session.sh"
trap x_cleanup EXIT
SECONDS_MEASURED=${SECONDS_MEASURED:-10}
hz=$(getconf CLK_TCK)

# Percent of one core used by process $1 over the next SECONDS_MEASURED s.
measure() {
  local a b xa xb
  a=$(cpu_ticks "$1")
  xa=$(cpu_ticks "$xvfb_pid")
  sleep "$SECONDS_MEASURED"
  b=$(cpu_ticks "$1")
  xb=$(cpu_ticks "$xvfb_pid")
  awk -v d=$((b - a)) -v x=$((xb - xa)) -v hz="$hz" -v s="$SECONDS_MEASURED" \
    'BEGIN { printf "%.2f %% of a core (Xvfb: %.2f %%)", 100 * d / hz / s, 100 * x / hz / s }'
}

x_start
lesson_start
sleep 1.5
echo "animating (scene 1): $(measure "$lesson_pid")"
click_at 395 290
sleep 2.0
click_at 406 138
sleep 1.5
click_at 592 381
sleep 1.5
click_at 240 140
sleep 1.0
echo "final wait:          $(measure "$lesson_pid")"
click_at 50 462
lesson_wait 10
[ "$lesson_status" = 0 ] || fail "the lesson ended with status $lesson_status"
