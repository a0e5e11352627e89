#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The explorer in a real window under Xvfb: the curve in the light's colour,
# the arrow keys moving the angle, Tab and Enter pressing "+" of the slit,
# a click on "-" of the wavelength recolouring the curve, Esc ending with
# status 0; the window's close button ends it with 0 as well; 40 ends by Esc
# just after the window shows, the X server and the explorer on one CPU, all
# with status 0 and no X error. Bounded in time.
#   tests/window/run_explorer_window_test.sh build/release/beugung-explorer
set -euo pipefail
if [ -z "${WINDOW_TEST_GUARD:-}" ]; then
  WINDOW_TEST_GUARD=1 exec timeout -k 5 60 "$0" "$@"
fi
BEUGUNG=$(realpath "${1:?usage: run_explorer_window_test.sh PATH/TO/beugung-explorer}")
root=$(cd "$(dirname "$0")/../.." && pwd)
PROBE=$(dirname "$BEUGUNG")/window_probe
"$root/tools/ensure_packages.sh" xvfb xdotool
[ -x "$PROBE" ] || fail "no window_probe beside the build"
. "$root/tests/window/x_session.sh"
trap x_cleanup EXIT

BLACK=000000 LIGHT_GREY=aaaaaa
GREEN_550=2cff00 GREEN_545=00ff59  # 550 and 545 nm as the explorer's colours give them

# As lesson_start, for the explorer's own window title.
explorer_start() {
  "$BEUGUNG" >"$xs_dir/lesson.out" 2>"$xs_dir/lesson.err" &
  lesson_pid=$!
  lesson_window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Beugung .* Experimentierfeld$' |
    head -n1) || true
  [ -n "$lesson_window" ] ||
    fail "no explorer window within 10 s; stderr: $(cat "$xs_dir/lesson.err")"
  # shellcheck disable=SC2034  # set by the eval; local keeps them from the caller
  local WIDTH HEIGHT X Y SCREEN WINDOW
  ox=0 oy=0
  eval "$(xdotool getwindowgeometry --shell "$lesson_window")"
  scale=$((WIDTH / 640))
  [ "$scale" -ge 1 ] || fail "window is ${WIDTH}x${HEIGHT}"
  set_frame 0 0 "$WIDTH" "$HEIGHT"
}

expect_color() {  # x y colour what
  local got
  got=$(color_at "$1" "$2")
  [ "$got" = "$3" ] || fail "$4 at screen ($1, $2) is $got, not $3"
}

# shellcheck disable=SC2119  # the default screen, XS_SCREEN
x_start
explorer_start
echo "explorer window test: window $lesson_window at scale $scale"
sleep 1.0
expect_color 2 2 $LIGHT_GREY "the background"
expect_color 30 150 $BLACK "the plot"
expect_color 320 56 $GREEN_550 "the top of the central peak"
# The dotted marker of the angle: 10 degrees on column 354, after two
# presses of the right arrow 11 degrees on column 357.
[ "$(count_color $LIGHT_GREY 354 60 354 190)" -ge 20 ] || fail "no angle marker at 10 degrees"
xdotool mousemove --window "$lesson_window" 500 500 key Right Right
sleep 0.5
[ "$(count_color $LIGHT_GREY 357 60 357 190)" -ge 20 ] || fail "the right arrow did not move the angle"
[ "$(count_color $LIGHT_GREY 354 60 354 190)" = 0 ] || fail "the old angle marker stayed"
# Tab from "-" to "+" of b, Enter: b = 2,1 um, the first minimum's mark
# moves from column 374 to 372; Shift+Tab back to "-", Enter: b = 2 um again.
xdotool mousemove --window "$lesson_window" 500 500 key Tab Return
sleep 0.5
expect_color 372 204 $GREEN_550 "the first minimum's mark for b = 2,1 um"
expect_color 374 204 $BLACK "the old first minimum's mark"
xdotool mousemove --window "$lesson_window" 500 500 key shift+Tab Return
sleep 0.5
expect_color 374 204 $GREEN_550 "the first minimum's mark after Shift+Tab and Enter on b's minus"
# PageUp on b's "-": b = 3 um, the first minimum at 10,57 degrees on column 356.
xdotool mousemove --window "$lesson_window" 500 500 key Prior
sleep 0.5
expect_color 356 204 $GREEN_550 "the first minimum's mark after PageUp"
click_at 201 371  # "-" of the wavelength
sleep 0.5
expect_color 320 56 $GREEN_545 "the peak at 545 nm"
xdotool mousemove --window "$lesson_window" 500 500 key Escape
lesson_wait 5
[ "$lesson_status" = 0 ] || fail "Esc ended the explorer with status $lesson_status: $(cat "$xs_dir/lesson.err")"
echo "explorer window test: keys, click and Esc, status 0"

explorer_start
sleep 0.5
"$PROBE" close "$lesson_window"
lesson_wait 5
[ "$lesson_status" = 0 ] || fail "closing the window gave status $lesson_status"
echo "explorer window test: closing the window, status 0"

press_escape() { xdotool mousemove --window "$1" 500 500 key Escape; }
XS_TITLE='^Beugung .* Experimentierfeld$'
repeat_ends 40 press_escape "$BEUGUNG"
echo "explorer window test: 40 ends by Esc, status 0"
echo "explorer window test passed"
