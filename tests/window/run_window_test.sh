#!/usr/bin/env bash
# The lesson in a real window under Xvfb: click "WEITER" four times and then
# "EXIT" where a person would, check pixels of the fourth scene and exit
# status 0; in a resized window the picture stays sharp and centred and
# clicks still land; the window's close button ends the lesson with 0 as
# well, and so does SIGTERM; without a display the program fails with status
# 255. Bounded in time throughout.
#   tests/window/run_window_test.sh build/release/beugung
set -euo pipefail
if [ -z "${WINDOW_TEST_GUARD:-}" ]; then
  WINDOW_TEST_GUARD=1 exec timeout -k 5 120 "$0" "$@"
fi
BEUGUNG=$(realpath "${1:?usage: run_window_test.sh PATH/TO/beugung}")
PROBE=$(dirname "$BEUGUNG")/window_probe
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/tools/ensure_packages.sh" xvfb xdotool
[ -x "$PROBE" ] || cmake --build "$(dirname "$BEUGUNG")" --target window_probe >/dev/null
. "$root/tests/window/x_session.sh"
trap x_cleanup EXIT

BLACK=000000 LIGHT_GREY=aaaaaa DARK_GREY=555555 WHITE=ffffff

expect_color() {  # x y colour what
  local got
  got=$(color_at "$1" "$2")
  [ "$got" = "$3" ] || {
    "$PROBE" shot "$lesson_window" "${WINDOW_TEST_SHOT:-/tmp/beugung_window_test.ppm}" || true
    fail "$4 at screen ($1, $2) is $got, not $3 (window saved to ${WINDOW_TEST_SHOT:-/tmp/beugung_window_test.ppm})"
  }
}

x_start
echo "window test: Xvfb on $DISPLAY"

# The lesson, manual mode. WEITER centres: 40 and 20 pixels in from the bottom
# right corner of each panel (the button sits 5 pixels inside the 3-pixel
# bevel, 65 x 25 pixels).
lesson_start
echo "window test: window $lesson_window at scale $scale"
sleep 1.5
click_at 395 290  # scene 1
sleep 2.0         # the zoom, then scene 2's picture and panel
click_at 406 138  # scene 2
sleep 1.5
click_at 592 381  # scene 3
sleep 3.5         # scene 4: part of the curve is drawn
kill -0 "$lesson_pid" 2>/dev/null || fail "the lesson ended early: $(cat "$xs_dir/lesson.err")"
expect_color 327 300 $BLACK "the observation screen"
expect_color 450 220 $BLACK "the intensity axis"
expect_color 600 400 $LIGHT_GREY "the background"
expect_color 270 40 $LIGHT_GREY "the fourth panel's face"
expect_color 16 456 $LIGHT_GREY "the EXIT button's face"
curve=$(count_color $DARK_GREY 330 0 639 219)
[ "$curve" -ge 40 ] || fail "only $curve dark grey pixels of the intensity curve in the upper right"
click_at 240 140  # scene 4: on to the final wait
sleep 1.0
click_at 50 462   # EXIT
lesson_wait 10
[ "$lesson_status" = 0 ] || fail "EXIT ended the lesson with status $lesson_status; stderr: $(cat "$xs_dir/lesson.err")"
echo "window test: four scenes and EXIT, status 0"

# A window resized by hand: the picture at scale 1 in the middle, black
# around it; Enter goes on, and a click still finds EXIT through the border.
lesson_start
sleep 1.0
xdotool windowsize "$lesson_window" 1000 700
sleep 0.5
scale=1 ox=180 oy=110
expect_color 16 456 $LIGHT_GREY "the EXIT button's face in the resized window"
[ "$("$PROBE" pixels "$lesson_window" 5,5)" = $BLACK ] || fail "the letterbox is not black"
expect_color 165 300 $LIGHT_GREY "scene 1 right of the barrier"
xdotool mousemove --window "$lesson_window" 500 500 key Return
sleep 1.5
expect_color 165 300 $BLACK "scene 2's lower jaw after Enter"
click_at 50 462
lesson_wait 5
[ "$lesson_status" = 0 ] || fail "EXIT in the resized window gave status $lesson_status"
echo "window test: resized window, Enter and EXIT, status 0"

# The window's close button.
lesson_start
sleep 0.5
"$PROBE" close "$lesson_window"
lesson_wait 5
[ "$lesson_status" = 0 ] || fail "closing the window gave status $lesson_status"
echo "window test: closing the window, status 0"

# A termination request ends the lesson as closing its window does.
lesson_start
sleep 0.5
kill -TERM "$lesson_pid"
lesson_wait 5
[ "$lesson_status" = 0 ] || fail "SIGTERM gave status $lesson_status"
echo "window test: SIGTERM, status 0"

# No display at all: the adapter's error, status 255.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$BEUGUNG" >/dev/null 2>"$xs_dir/nodisplay.err" ||
  status=$?
[ "$status" = 255 ] || fail "without a display the status is $status, not 255"
grep -q "no display" "$xs_dir/nodisplay.err" ||
  fail "without a display the message is: $(cat "$xs_dir/nodisplay.err")"
echo "window test: no display, status 255: $(tr -d '\r\n' <"$xs_dir/nodisplay.err")"
echo "window test passed"
