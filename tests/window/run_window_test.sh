#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The lesson in real windows under Xvfb with no window manager, waiting for
# pixels up to deadlines rather than for fixed times:
# - 1920 x 1080: the window opens at exactly 2x; click "WEITER" through four
#   scenes where a person would, the finished third scene equals the
#   recorder's picture of it pixel for pixel, and "EXIT" ends with status 0;
#   a window resized by hand shows the picture at the fitting scale,
#   letterboxed, and clicks still land; the window's close button, SIGTERM, SIGHUP,
#   the window destroyed under the program and the X server going away all
#   end the lesson with status 0; so do 20 clicks on "EXIT" just after the
#   window shows, the X server and the lesson on one CPU, with no X error;
# - 1024 x 768: the window opens filling the screen at 1.6x; made small, F11
#   (and Alt+Enter) fills the screen's height and toggles back, and "EXIT" at
#   its place in the scaled picture ends with status 0;
# - 1366 x 768: the picture is more than 1x and "WEITER" is found in it;
# - no display at all: status 255.
#   tests/window/run_window_test.sh build/release/beugung
set -euo pipefail
if [ -z "${WINDOW_TEST_GUARD:-}" ]; then
  WINDOW_TEST_GUARD=1 exec timeout -k 5 240 "$0" "$@"
fi
BEUGUNG=$(realpath "${1:?usage: run_window_test.sh PATH/TO/beugung}")
build=$(dirname "$BEUGUNG")
PROBE=$build/window_probe
RECORD=$build/beugung-record
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/tools/ensure_packages.sh" xvfb xdotool
[ -x "$PROBE" ] || cmake --build "$build" --target window_probe >/dev/null
[ -x "$RECORD" ] || cmake --build "$build" --target beugung-record >/dev/null
. "$root/tests/window/x_session.sh"
trap x_cleanup EXIT

# The WEITER buttons of the four scenes (their centres, 40 and 20 pixels in
# from the bottom right corner of each panel) and EXIT.
SCENE1=(395 290) SCENE2=(406 138) SCENE3=(592 381) SCENE4=(240 140) EXIT=(50 462)

# The third scene finished, headless: the reference for the window at 2x. Its
# animation ends in the same picture however long the scenes before it took.
record_status=0
"$RECORD" --click 2000:395,290 --click 5000:406,138 --png 20000:"$xs_dir/scene3.png" \
  --until 20001 >/dev/null 2>&1 || record_status=$?
if [ "$record_status" != 3 ] || [ ! -s "$xs_dir/scene3.png" ]; then
  fail "the recorder gave status $record_status and no picture of the third scene"
fi

echo "window test: 1920x1080"
x_start 1920x1080x24
lesson_start
[ "$pw" = 1280 ] || fail "on 1920x1080 the window opened at ${pw}x${ph}, not 2x (1280x960)"
wait_button "${SCENE1[@]}" 5 "scene 1"
click_at "${SCENE1[@]}"
wait_button "${SCENE2[@]}" 10 "scene 2 (after the zoom)"
click_at "${SCENE2[@]}"
# The pointer out of the way, in a corner the comparison skips.
xdotool mousemove --window "$lesson_window" "$(win_x 630)" "$(win_y 470)"
same_as_recorded() {
  "$PROBE" same "$lesson_window" "$xs_dir/scene3.png" 0,0,2 610,450,639,479 >"$xs_dir/same.out"
}
wait_for 30 same_as_recorded ||
  fail "the finished third scene is not the recorded one at 2x: $(head -n2 "$xs_dir/same.out")"
click_at "${SCENE3[@]}"
wait_button "${SCENE4[@]}" 10 "scene 4"
expect_color 327 300 $BLACK "the observation screen"
expect_color 450 220 $BLACK "the intensity axis"
click_at "${SCENE4[@]}"
wait_for 5 button_gone "${SCENE4[@]}" || fail "scene 4's panel stayed after its WEITER"
click_at "${EXIT[@]}"
lesson_wait 10
[ "$lesson_status" = 0 ] || fail "EXIT ended the lesson with status $lesson_status; stderr: $(cat "$xs_dir/lesson.err")"
echo "window test: 2x pixel for pixel as recorded, four scenes and EXIT, status 0"

# Resized by hand to 1000 x 700: a whole 1x would fill 69 % of the 1.46x that
# fits, so the picture is 933 x 700 at (33, 0), black left and right; Enter
# goes on, and a click still finds EXIT through the border.
lesson_start
wait_button "${SCENE1[@]}" 5 "scene 1"
xdotool windowsize "$lesson_window" 1000 700
set_frame 33 0 933 700
wait_for 5 is_color 16 456 $LIGHT_GREY || fail "the EXIT button's face is not where a 933x700 picture shows it"
[ "$("$PROBE" pixels "$lesson_window" 16,350)" = $BLACK ] || fail "the letterbox is not black"
[ "$("$PROBE" pixels "$lesson_window" 984,350)" = $BLACK ] || fail "the right letterbox is not black"
expect_color 165 300 $LIGHT_GREY "scene 1 right of the barrier"
xdotool mousemove --window "$lesson_window" 500 500 key Return
wait_color 165 300 $BLACK 5 "scene 2's lower jaw after Enter"
click_at "${EXIT[@]}"
lesson_wait 5
[ "$lesson_status" = 0 ] || fail "EXIT in the resized window gave status $lesson_status"
echo "window test: resized window at 1.46x, Enter and EXIT, status 0"

# The window's close button.
lesson_start
wait_button "${SCENE1[@]}" 5 "scene 1"
"$PROBE" close "$lesson_window"
lesson_wait 5
[ "$lesson_status" = 0 ] || fail "closing the window gave status $lesson_status"
echo "window test: closing the window, status 0"

# A termination request, or the terminal hanging up, ends the lesson as
# closing its window does.
for signal in TERM HUP; do
  lesson_start
  wait_button "${SCENE1[@]}" 5 "scene 1"
  kill -"$signal" "$lesson_pid"
  lesson_wait 5
  [ "$lesson_status" = 0 ] || fail "SIG$signal gave status $lesson_status"
  echo "window test: SIG$signal, status 0"
done

# The window destroyed under the program, at once and while it waits.
for after in 0 1; do
  lesson_start
  sleep "$after"
  xdotool windowclose "$lesson_window"
  lesson_wait 5
  [ "$lesson_status" = 0 ] ||
    fail "a window destroyed under the lesson gave status $lesson_status; stderr: $(cat "$xs_dir/lesson.err")"
done
echo "window test: window destroyed, status 0"

click_exit() { xdotool mousemove --window "$1" "$(win_x "${EXIT[0]}")" "$(win_y "${EXIT[1]}")" click 1; }
repeat_ends 20 click_exit "$BEUGUNG"
echo "window test: 20 ends by EXIT at once, status 0"

# The X server gone.
lesson_start
wait_button "${SCENE1[@]}" 5 "scene 1"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=
lesson_wait 5
[ "$lesson_status" = 0 ] ||
  fail "losing the X server gave status $lesson_status; stderr: $(cat "$xs_dir/lesson.err")"
echo "window test: X connection lost, status 0"
x_stop

echo "window test: 1024x768"
x_start 1024x768x24
lesson_start
[ "$pw" = 1024 ] || fail "on 1024x768 the window opened at ${pw}x${ph}, not filling the screen"
wait_button "${SCENE1[@]}" 5 "scene 1 at 1.6x"
# Small, the window shows a whole 1x (1.04x fits).
xdotool windowsize "$lesson_window" 700 500
set_frame 30 10 640 480
wait_for 5 is_color 16 456 $LIGHT_GREY || fail "the EXIT button's face is not where a 1x picture shows it"
window_is() {  # width height
  local WIDTH HEIGHT
  window_size
  [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ]
}
# Fullscreen: the window is the screen and the picture's top and bottom rows
# are at its edges (no letterbox); back: the small window at 1x again.
toggle() {  # key full|back
  xdotool key "$1"
  if [ "$2" = full ]; then
    wait_for 5 window_is 1024 768 || fail "$1 did not make the window the screen's 1024x768"
    set_frame 0 0 1024 768
    wait_color 320 0 $LIGHT_GREY 5 "the picture's top row after $1"
    expect_color 320 479 $LIGHT_GREY "the picture's bottom row after $1"
  else
    wait_for 5 window_is 700 500 || fail "$1 again did not bring back the 700x500 window"
    set_frame 30 10 640 480
    wait_color 1 1 $LIGHT_GREY 5 "the picture's corner back at 1x"
  fi
  expect_color 16 456 $LIGHT_GREY "the EXIT button's face after $1"
}
toggle F11 full
toggle F11 back
toggle alt+Return full
toggle alt+Return back
toggle F11 full
click_at "${EXIT[@]}"
lesson_wait 5
[ "$lesson_status" = 0 ] || fail "EXIT in the fullscreen picture gave status $lesson_status"
echo "window test: F11 and Alt+Enter fill the height and come back, EXIT at 1.6x, status 0"
x_stop

echo "window test: 1366x768"
x_start 1366x768x24
lesson_start
[ "$pw" -gt 640 ] || fail "on 1366x768 the window opened at ${pw}x${ph}, no larger than 1x"
wait_button "${SCENE1[@]}" 5 "scene 1 at $pw x $ph"
click_at "${SCENE1[@]}"
wait_button "${SCENE2[@]}" 10 "scene 2 after WEITER in the ${pw}x${ph} picture"
click_at "${EXIT[@]}"
lesson_wait 5
[ "$lesson_status" = 0 ] || fail "EXIT at ${pw}x${ph} gave status $lesson_status"
echo "window test: ${pw}x${ph} picture, WEITER and EXIT, status 0"
x_stop

# No display at all: the adapter's error, status 255.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$BEUGUNG" >/dev/null 2>"$xs_dir/nodisplay.err" ||
  status=$?
[ "$status" = 255 ] || fail "without a display the status is $status, not 255"
grep -q "no display" "$xs_dir/nodisplay.err" ||
  fail "without a display the message is: $(cat "$xs_dir/nodisplay.err")"
echo "window test: no display, status 255: $(tr -d '\r\n' <"$xs_dir/nodisplay.err")"
echo "window test passed"
