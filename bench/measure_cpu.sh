#!/usr/bin/env bash
# Processor time of the lesson in a real window under Xvfb, from
# /proc/PID/stat (utime + stime), over 10 s while scene 1 animates beside its
# panel and over 10 s in the final wait, on each screen of SCREENS: by
# default 1280 x 1024 (the window at 2x, whole pixels) and 1024 x 768 (1.6x,
# the smooth fitting scale). Goals: under 5 % of one core animating, under 1 %
# waiting.
#   [SCREENS="1024x768x24 ..."] bench/measure_cpu.sh [build/release/beugung]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BEUGUNG=$(realpath "${1:-$root/build/release/beugung}")
PROBE=$(dirname "$BEUGUNG")/window_probe
"$root/tools/ensure_packages.sh" xvfb xdotool
. "$root/tests/window/x_session.sh"
trap x_cleanup EXIT
SECONDS_MEASURED=${SECONDS_MEASURED:-10}
SCREENS=${SCREENS:-1280x1024x24 1024x768x24}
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

for screen in $SCREENS; do
  x_start "$screen"
  lesson_start
  scale=$(awk -v w="$pw" 'BEGIN { printf "%.2fx", w / 640 }')
  wait_button 395 290 5 "scene 1"
  echo "$screen, window ${pw}x${ph} ($scale), animating (scene 1): $(measure "$lesson_pid")"
  click_at 395 290
  wait_button 406 138 10 "scene 2"
  click_at 406 138
  wait_button 592 381 10 "scene 3"
  click_at 592 381
  wait_button 240 140 10 "scene 4"
  click_at 240 140
  wait_for 5 button_gone 240 140 || fail "scene 4's panel stayed"
  echo "$screen, window ${pw}x${ph} ($scale), final wait:          $(measure "$lesson_pid")"
  click_at 50 462
  lesson_wait 10
  [ "$lesson_status" = 0 ] || fail "the lesson ended with status $lesson_status"
  x_stop
done
