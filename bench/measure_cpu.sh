#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The lesson in a real window under Xvfb, measured from outside, on each
# screen of SCREENS: by default 1280 x 1024 (the window at 2x, whole pixels)
# and 1024 x 768 (1.6x, the smooth fitting scale).
# - processor time (the scheduler's nanoseconds on a processor, from
#   /proc/PID/task/*/schedstat) and wake-ups a second (voluntary + involuntary
#   context switches, from /proc/PID/task/*/status), of all the lesson's
#   threads, over SECONDS_MEASURED s each while scene 1 animates beside its
#   panel, while scene 2's panel waits with its animation done and the pointer
#   outside the window (where a window that fills the screen is moved aside
#   for it), and in the final wait;
# - click to picture: from xdotool's button press on "WEITER" to the window
#   showing the pressed button, bracketed by xdotool's own start and end.
# Given the explorer (build/release/beugung-explorer), the same
# figures while it waits with nothing pressed: at its start, with the pointer resting on the plot and on a button,
# and after a click has changed the light.
# Goals: under 5 % of one core animating; the waiting panel at most 0.1 % of
# a core and 11 wake-ups a second (its clock's ten and one to spare: an
# unchanged picture costs no present); the final wait and the explorer
# waiting at most 0.2 % and 30 wake-ups a second; the press shown
# within one display refresh (16.7 ms). A figure above its goal is marked,
# and the script then ends with status 1.
#   [SCREENS="1024x768x24 ..."] bench/measure_cpu.sh [build/release/beugung | PATH/TO/beugung-explorer]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BEUGUNG=$(realpath "${1:-$root/build/release/beugung}")
PROBE=$(dirname "$BEUGUNG")/window_probe
program=lesson
case "$(basename "$BEUGUNG")" in beugung-explorer*) program=explorer XS_TITLE='^Beugung .* Experimentierfeld$' ;; esac
"$root/tools/ensure_packages.sh" xvfb xdotool
. "$root/tests/window/x_session.sh"
trap x_cleanup EXIT
SECONDS_MEASURED=${SECONDS_MEASURED:-10}
SCREENS=${SCREENS:-1280x1024x24 1024x768x24}
missed=0

# Nanoseconds that process $1's threads have run.
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { print n + 0 }'; }

switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# "CPU WAKEUPS" of process $1 over the next SECONDS_MEASURED s against the
# goal $2 (% of a core) and $3 (wake-ups a second; empty: none).
measure() {
  local a b xa xb sa sb line
  a=$(run_ns "$1")
  xa=$(run_ns "$xvfb_pid")
  sa=$(switches "$1")
  sleep "$SECONDS_MEASURED"
  b=$(run_ns "$1")
  xb=$(run_ns "$xvfb_pid")
  sb=$(switches "$1")
  line=$(awk -v d=$((b - a)) -v x=$((xb - xa)) -v w=$((sb - sa)) \
    -v s="$SECONDS_MEASURED" -v cpu_goal="$2" -v wake_goal="${3:-}" 'BEGIN {
      cpu = 100 * d / 1e9 / s; wake = w / s
      printf "%.3f %% of a core, %.1f wake-ups/s (Xvfb: %.3f %%)", cpu, wake, 100 * x / 1e9 / s
      printf "  (goal <= %s %% of a core%s)", cpu_goal, wake_goal == "" ? "" : ", <= " wake_goal " wake-ups/s"
      if (cpu > cpu_goal || (wake_goal != "" && wake > wake_goal)) printf "  ABOVE THE GOAL"
    }')
  echo "$line"
}

# "LABEL: FIGURES" of measure "$2" "$3" "$4", noting a figure above its goal.
report() {
  local line
  line=$(measure "$2" "$3" "${4:-}")
  case "$line" in *ABOVE*) missed=1 ;; esac
  echo "$1 $line"
}

# Presses the left button on screen pixel (x, y), reports when the button
# drawn pressed reaches the window (a 25 x 13 pixel area around the point,
# inside the button), then releases it.
press() {
  local x=$1 y=$2 what=$3 shown
  xdotool mousemove --window "$lesson_window" "$(win_x "$x")" "$(win_y "$y")"
  sleep 0.5  # the pointer drawn there first, so that only the press changes the area
  shown=$("$PROBE" changed "$lesson_window" \
    "$((ox + (x - 12) * pw / 640)),$((oy + (y - 6) * ph / 480)),$((ox + (x + 13) * pw / 640 - 1)),$((oy + (y + 7) * ph / 480 - 1))" \
    -- xdotool mousedown 1) || shown=timeout
  xdotool mouseup 1
  if [ "$shown" = timeout ]; then
    echo "$what: click to picture: not shown within 2 s  ABOVE THE GOAL"
    missed=1
    return 0
  fi
  line=$(awk -v s="$shown" 'BEGIN {
    split(s, t, " ")
    printf "%.2f ms after xdotool started, %.2f ms after it ended  (goal <= 16.7 ms after it ended)", t[1], t[2]
    if (t[2] > 16.7) printf "  ABOVE THE GOAL"
  }')
  case "$line" in *ABOVE*) missed=1 ;; esac
  echo "$what: click to picture: $line"
}

# Puts the system pointer on the screen outside the lesson's window; where
# the window leaves no room, moves the window aside first (back_from_outside
# puts it back).
moved_x=
pointer_outside() {
  # shellcheck disable=SC2034  # set by the eval
  local X Y WIDTH HEIGHT SCREEN WINDOW sw sh
  eval "$(xdotool getwindowgeometry --shell "$lesson_window")"
  read -r sw sh < <(xdotool getdisplaygeometry)
  moved_x=
  if [ "$Y" -gt 0 ]; then
    xdotool mousemove "$((X + WIDTH / 2))" 0
  elif [ $((Y + HEIGHT)) -lt "$sh" ]; then
    xdotool mousemove "$((X + WIDTH / 2))" "$((sh - 1))"
  elif [ "$X" -gt 0 ]; then
    xdotool mousemove 0 "$((Y + HEIGHT / 2))"
  elif [ $((X + WIDTH)) -lt "$sw" ]; then
    xdotool mousemove "$((sw - 1))" "$((Y + HEIGHT / 2))"
  else
    moved_x=$X
    xdotool windowmove "$lesson_window" "$((X + 64))" "$Y" mousemove 0 "$((Y + HEIGHT / 2))"
  fi
}

back_from_outside() {
  # shellcheck disable=SC2034  # set by the eval
  local X Y WIDTH HEIGHT SCREEN WINDOW
  [ -n "$moved_x" ] || return 0
  eval "$(xdotool getwindowgeometry --shell "$lesson_window")"
  xdotool windowmove "$lesson_window" "$moved_x" "$Y"
  moved_x=
  sleep 0.5
}

measure_explorer() {
  local at=$1
  sleep 1
  report "$at, waiting at the start:" "$lesson_pid" 0.2 30
  xdotool mousemove --window "$lesson_window" "$(win_x 320)" "$(win_y 200)"
  sleep 1
  report "$at, pointer resting on the plot:" "$lesson_pid" 0.2 30
  xdotool mousemove --window "$lesson_window" "$(win_x 51)" "$(win_y 453)"  # EXIT
  sleep 1
  report "$at, pointer resting on EXIT:" "$lesson_pid" 0.2 30
  click_at 189 344  # "-" of the wavelength
  xdotool mousemove --window "$lesson_window" "$(win_x 320)" "$(win_y 200)"
  sleep 1
  report "$at, after a click:" "$lesson_pid" 0.2 30
  xdotool mousemove --window "$lesson_window" "$(win_x 320)" "$(win_y 200)" key Escape
  lesson_wait 10
  [ "$lesson_status" = 0 ] || fail "the explorer ended with status $lesson_status"
}

for screen in $SCREENS; do
  x_start "$screen"
  lesson_start
  at="$screen, window ${pw}x${ph} ($(awk -v w="$pw" 'BEGIN { printf "%.2fx", w / 640 }'))"
  if [ "$program" = explorer ]; then
    measure_explorer "$at"
    x_stop
    continue
  fi
  wait_button 395 290 5 "scene 1"
  report "$at, animating (scene 1):" "$lesson_pid" 5
  press 395 290 "$at, scene 1"
  wait_button 406 138 10 "scene 2"
  # Scene 2's wavelets are complete 9 s into it; then its panel only waits.
  pointer_outside
  sleep 10
  report "$at, waiting panel (scene 2):" "$lesson_pid" 0.1 11
  back_from_outside
  press 406 138 "$at, scene 2"
  wait_button 592 381 10 "scene 3"
  press 592 381 "$at, scene 3"
  wait_button 240 140 10 "scene 4"
  press 240 140 "$at, scene 4"
  wait_for 5 button_gone 240 140 || fail "scene 4's panel stayed"
  report "$at, final wait:" "$lesson_pid" 0.2 30
  click_at 50 462
  lesson_wait 10
  [ "$lesson_status" = 0 ] || fail "the lesson ended with status $lesson_status"
  x_stop
done
exit "$missed"
