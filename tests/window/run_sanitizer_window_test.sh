#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The sanitizer build of the lesson in a real window under Xvfb, with the
# leak checker on and the third-party leak suppressions: "EXIT" ends with
# status 0, Ctrl-Break with 255, the window destroyed under the lesson with 0,
# no display with 255, and none of them
# reports a leak; a leak of our own with the window opened and closed still
# fails the run.
#   tests/window/run_sanitizer_window_test.sh build/sanitize
set -euo pipefail
if [ -z "${WINDOW_TEST_GUARD:-}" ]; then
  WINDOW_TEST_GUARD=1 exec timeout -k 5 180 "$0" "$@"
fi
build=$(realpath "${1:?usage: run_sanitizer_window_test.sh PATH/TO/SANITIZER/BUILD}")
BEUGUNG=$build/beugung
PROBE=$build/window_probe
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/tools/ensure_packages.sh" xvfb xdotool
for target in beugung window_probe leak_probe; do
  [ -x "$build/$target" ] || cmake --build "$build" --target "$target" >/dev/null
done
. "$root/tests/window/x_session.sh"
trap x_cleanup EXIT
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$root/tools/lsan_suppressions.txt:print_suppressions=0"

no_sanitizer_report() {  # what
  if grep -q "Sanitizer" "$xs_dir/lesson.err"; then
    fail "$1 reported: $(grep -A12 "Sanitizer" "$xs_dir/lesson.err" | head -n 20)"
  fi
}

x_start 1024x768x24
echo "sanitizer window test: Xvfb on $DISPLAY"

lesson_start
wait_button 395 290 20 "scene 1"
click_at 50 462
lesson_wait 20
[ "$lesson_status" = 0 ] || fail "EXIT gave status $lesson_status; stderr: $(cat "$xs_dir/lesson.err")"
no_sanitizer_report "EXIT"
echo "sanitizer window test: EXIT, status 0, no leak"

lesson_start
wait_button 395 290 20 "scene 1"
xdotool key ctrl+c
lesson_wait 20
[ "$lesson_status" = 255 ] ||
  fail "Ctrl-Break gave status $lesson_status; stderr: $(cat "$xs_dir/lesson.err")"
grep -q "Ctrl-Break" "$xs_dir/lesson.err" || fail "Ctrl-Break said: $(cat "$xs_dir/lesson.err")"
no_sanitizer_report "Ctrl-Break"
echo "sanitizer window test: Ctrl-Break, status 255, no leak"

lesson_start
wait_button 395 290 20 "scene 1"
xdotool windowclose "$lesson_window"
lesson_wait 20
[ "$lesson_status" = 0 ] ||
  fail "a window destroyed under the lesson gave status $lesson_status; stderr: $(cat "$xs_dir/lesson.err")"
no_sanitizer_report "the window destroyed"
echo "sanitizer window test: window destroyed, status 0, no leak"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$BEUGUNG" >/dev/null 2>"$xs_dir/lesson.err" ||
  status=$?
[ "$status" = 255 ] || fail "without a display the status is $status; stderr: $(cat "$xs_dir/lesson.err")"
no_sanitizer_report "no display"
echo "sanitizer window test: no display, status 255, no leak"

# The suppressions hide libdbus's buffer, never a leak of ours.
status=0
"$build/leak_probe" >/dev/null 2>"$xs_dir/leak.err" || status=$?
if [ "$status" = 0 ] || [ "$status" = 2 ]; then
  fail "a leak of our own gave status $status; stderr: $(cat "$xs_dir/leak.err")"
fi
if ! grep -q "Direct leak of 77 byte(s) in 1 object(s)" "$xs_dir/leak.err" ||
  ! grep -q "SUMMARY: AddressSanitizer: 77 byte(s) leaked in 1 allocation(s)" "$xs_dir/leak.err"; then
  fail "the leak of our own was not reported alone: $(cat "$xs_dir/leak.err")"
fi
echo "sanitizer window test: a leak of our own still fails (status $status)"
echo "sanitizer window test passed"
