# SPDX-License-Identifier: GPL-2.0-or-later
# shellcheck shell=bash
# Sourced by the real-window tests and the CPU measurement: an Xvfb of its
# own (no window manager), the lesson in it, clicks at screen pixels of the
# 640 x 480 picture wherever and however large the window shows it, and waits
# for pixels up to a deadline. Callers set BEUGUNG (the program) and PROBE
# (window_probe) and call x_cleanup on exit.

# 1280 x 1024 holds the window at exactly twice the screen (1280 x 960).
XS_SCREEN=${XS_SCREEN:-1280x1024x24}
# The title lesson_start waits for, as a pattern of xdotool's search.
XS_TITLE=${XS_TITLE:-'^Beugung am Spalt$'}
xs_dir=$(mktemp -d)
xvfb_pid=
lesson_pid=
lesson_window=
# The frame the window shows the picture in: its top-left corner and size.
ox=0 oy=0 pw=640 ph=480

# shellcheck disable=SC2034  # the colours the scripts sourcing this file compare with
BLACK=000000 LIGHT_GREY=aaaaaa DARK_GREY=555555 WHITE=ffffff

fail() {
  if [ -n "$lesson_window" ] && [ -n "$xvfb_pid" ]; then
    "$PROBE" shot "$lesson_window" "${WINDOW_TEST_SHOT:-/tmp/beugung_window_test.ppm}" \
      2>/dev/null && set -- "$@" "(window saved to ${WINDOW_TEST_SHOT:-/tmp/beugung_window_test.ppm})"
  fi
  echo "window test FAILED: $*" >&2
  exit 1
}

lesson_stop() {
  if [ -n "$lesson_pid" ] && kill -0 "$lesson_pid" 2>/dev/null; then
    kill "$lesson_pid" 2>/dev/null || true
    sleep 0.3
    kill -9 "$lesson_pid" 2>/dev/null || true
  fi
  lesson_pid=
  lesson_window=
}

# Ends the lesson and the X server, keeping the directory for the next one.
x_stop() {
  lesson_stop
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=
}

x_cleanup() {
  x_stop
  rm -rf "$xs_dir"
}

# Starts Xvfb with screen $1 (default XS_SCREEN) on a display number it picks
# itself (-displayfd), exports DISPLAY.
x_start() {
  rm -f "$xs_dir/display"
  Xvfb -displayfd 3 -screen 0 "${1:-$XS_SCREEN}" -nolisten tcp 3>"$xs_dir/display" \
    >"$xs_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -s "$xs_dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$xs_dir/xvfb.log")"
    sleep 0.1
  done
  [ -s "$xs_dir/display" ] || fail "Xvfb gave no display number within 5 s"
  DISPLAY=":$(head -n1 "$xs_dir/display")"
  export DISPLAY
  # The number comes before the server takes every client; a program started
  # in between found no display now and then.
  for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return
    sleep 0.1
  done
  fail "Xvfb took no client within 5 s: $(cat "$xs_dir/xvfb.log")"
}

# The window's size: sets WIDTH and HEIGHT.
window_size() {
  # shellcheck disable=SC2034  # set by the eval; local keeps them from the caller
  local X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$lesson_window")"
}

# Starts the lesson without parameters (the manual mode) and waits for its
# window; the window opens at its picture, 4:3 with no letterbox (sets the
# frame).
lesson_start() {
  "$BEUGUNG" >"$xs_dir/lesson.out" 2>"$xs_dir/lesson.err" &
  lesson_pid=$!
  lesson_window=$(timeout 10 xdotool search --sync --onlyvisible --name "$XS_TITLE" |
    head -n1) || true
  [ -n "$lesson_window" ] ||
    fail "no window \"$XS_TITLE\" within 10 s; stderr: $(cat "$xs_dir/lesson.err")"
  local WIDTH HEIGHT
  window_size
  if [ "$WIDTH" -lt 640 ] || [ $((WIDTH * 3)) -ne $((HEIGHT * 4)) ]; then
    fail "the window opened at ${WIDTH}x${HEIGHT}, not a 4:3 picture of at least 640x480"
  fi
  set_frame 0 0 "$WIDTH" "$HEIGHT"
}

# The frame the picture is expected in: left top width height.
set_frame() { ox=$1 oy=$2 pw=$3 ph=$4; }

# Window position of the middle of screen pixel (x, y).
win_x() { echo $((ox + (2 * $1 + 1) * pw / 1280)); }
win_y() { echo $((oy + (2 * $1 + 1) * ph / 960)); }

# Left click on screen pixel (x, y).
click_at() {
  xdotool mousemove --window "$lesson_window" "$(win_x "$1")" "$(win_y "$2")" click 1
}

# The colour (RRGGBB) of screen pixel (x, y) in the window.
color_at() {
  "$PROBE" pixels "$lesson_window" "$(win_x "$1"),$(win_y "$2")"
}

# Window pixels of colour RRGGBB showing the screen rectangle x0,y0 .. x1,y1.
count_color() {
  "$PROBE" count "$lesson_window" "$1" \
    "$((ox + $2 * pw / 640)),$((oy + $3 * ph / 480)),$((ox + ($4 + 1) * pw / 640 - 1)),$((oy + ($5 + 1) * ph / 480 - 1))"
}

# Runs the command "$2..." every 50 ms until it succeeds, for at most $1
# seconds (may be fractional); false when it never does.
wait_for() {
  local deadline
  deadline=$(($(date +%s%N) + $(awk -v s="$1" 'BEGIN { printf "%.0f", s * 1e9 }')))
  shift
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    kill -0 "$lesson_pid" 2>/dev/null || fail "the lesson ended early: $(cat "$xs_dir/lesson.err")"
    sleep 0.05
  done
}

is_color() { [ "$(color_at "$1" "$2")" = "$3" ]; }

# Waits up to $4 seconds for screen pixel ($1, $2) to be colour $3 ($5 says
# what it shows).
wait_color() {
  wait_for "$4" is_color "$1" "$2" "$3" ||
    fail "$5 at screen ($1, $2) is $(color_at "$1" "$2" 2>&1), not $3 (waited $4 s)"
}

expect_color() {  # x y colour what
  wait_color "$1" "$2" "$3" 0 "$4"
}

# A panel's "WEITER" button centred on screen pixel (x, y) shows its outline
# and label: black pixels in its 65 x 25 box.
button_shown() {
  [ "$(count_color $BLACK $(($1 - 32)) $(($2 - 12)) $(($1 + 32)) $(($2 + 12)))" -ge \
    $((150 * pw / 640)) ]
}
button_gone() { ! button_shown "$@"; }

wait_button() {  # x y seconds what
  wait_for "$3" button_shown "$1" "$2" || fail "$4: no button at screen ($1, $2) within $3 s"
}

# Waits up to $1 seconds for the lesson to end; sets lesson_status to its
# exit status, or to "timeout" (the lesson is then killed by x_cleanup).
lesson_status=
lesson_wait() {
  local i
  for i in $(seq $(($1 * 20))); do
    kill -0 "$lesson_pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$lesson_pid" 2>/dev/null; then
    lesson_status=timeout
    return
  fi
  lesson_status=0
  wait "$lesson_pid" || lesson_status=$?
  lesson_pid=
  lesson_window=
}

# utime + stime of a process in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Puts the X server on one CPU and sets XS_ON_CPU to the command prefix that
# runs a program on the same one. Sharing a CPU, the server takes the
# requests of a program's two connections in an order that spreading them
# over CPUs rarely shows: SDL's own wait, sending its wake-up event through a
# second connection, had it reach the window after its destruction in 24 to
# 36 of 60 ends by Esc, against 0 to 3 of 60 unpinned.
XS_ON_CPU=()
x_share_cpu() {
  command -v taskset >/dev/null || return 0
  local cpu
  cpu=$(awk '/^Cpus_allowed_list/ { split($2, r, "[-,]"); print r[1] }' /proc/self/status)
  taskset -p -c "$cpu" "$xvfb_pid" >/dev/null
  XS_ON_CPU=(taskset -c "$cpu")
}

# Prints the first visible window whose title matches $1 (a pattern of
# xdotool's search), looking every 20 ms for up to 10 s while the program
# runs; nothing if none shows. Faster than xdotool's own --sync.
find_window() {
  local w _
  for _ in $(seq 500); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) || true
    if [ -n "$w" ]; then
      echo "$w"
      return
    fi
    kill -0 "$lesson_pid" 2>/dev/null || return 0
    sleep 0.02
  done
}

# Starts "$3..." $1 times on the X server's CPU, ends each by calling $2
# with its window 30 ms after the window shows, while the program still draws
# its first pictures, and fails unless each ends with status 0 and without an
# X error on its stderr. XS_TITLE names the window.
repeat_ends() {
  local times=$1 end=$2 i
  shift 2
  x_share_cpu
  for i in $(seq "$times"); do
    "${XS_ON_CPU[@]}" "$@" >"$xs_dir/lesson.out" 2>"$xs_dir/lesson.err" &
    lesson_pid=$!
    lesson_window=$(find_window "$XS_TITLE")
    [ -n "$lesson_window" ] || fail "end $i: no window within 10 s; stderr: $(cat "$xs_dir/lesson.err")"
    sleep 0.03
    "$end" "$lesson_window"
    lesson_wait 5
    [ "$lesson_status" = 0 ] ||
      fail "end $i of $times by $end gave status $lesson_status; stderr: $(cat "$xs_dir/lesson.err")"
    if grep -qE "X Error|BadWindow" "$xs_dir/lesson.err"; then
      fail "end $i of $times by $end reported an X error: $(cat "$xs_dir/lesson.err")"
    fi
  done
}
