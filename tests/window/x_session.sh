# Sourced by the real-window test and the CPU measurement: an Xvfb of its
# own, the lesson in it, and clicks at screen pixels of the 640 x 480 picture.
# Callers set BEUGUNG (the program) and PROBE (window_probe) and call
# x_cleanup on exit.

# 1280 x 1024 holds the window at exactly twice the screen (1280 x 960).
XS_SCREEN=${XS_SCREEN:-1280x1024x24}
xs_dir=$(mktemp -d)
xvfb_pid=
lesson_pid=
lesson_window=
scale=
ox=0 oy=0  # where the picture starts in the window (letterbox)

fail() {
  echo "window test FAILED: $*" >&2
  exit 1
}

x_cleanup() {
  if [ -n "$lesson_pid" ] && kill -0 "$lesson_pid" 2>/dev/null; then
    kill "$lesson_pid" 2>/dev/null || true
    sleep 0.3
    kill -9 "$lesson_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$xs_dir"
}

# Starts Xvfb on a display number it picks itself (-displayfd), exports DISPLAY.
x_start() {
  Xvfb -displayfd 3 -screen 0 "$XS_SCREEN" -nolisten tcp 3>"$xs_dir/display" \
    >"$xs_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -s "$xs_dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$xs_dir/xvfb.log")"
    sleep 0.1
  done
  [ -s "$xs_dir/display" ] || fail "Xvfb gave no display number within 5 s"
  export DISPLAY=":$(head -n1 "$xs_dir/display")"
}

# Starts the lesson with the given arguments and waits for its window; sets
# lesson_pid, lesson_window and scale (window pixels per screen pixel).
lesson_start() {
  "$BEUGUNG" "$@" >"$xs_dir/lesson.out" 2>"$xs_dir/lesson.err" &
  lesson_pid=$!
  lesson_window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Beugung am Spalt$' |
    head -n1) || true
  [ -n "$lesson_window" ] ||
    fail "no window \"Beugung am Spalt\" within 10 s; stderr: $(cat "$xs_dir/lesson.err")"
  local WIDTH HEIGHT X Y SCREEN WINDOW
  ox=0 oy=0
  eval "$(xdotool getwindowgeometry --shell "$lesson_window")"
  scale=$((WIDTH / 640))
  [ "$scale" -ge 1 ] && [ "$WIDTH" -eq $((640 * scale)) ] && [ "$HEIGHT" -eq $((480 * scale)) ] ||
    fail "window is ${WIDTH}x${HEIGHT}, not a whole multiple of 640x480"
}

# Window position of the middle of screen pixel (x, y).
win_x() { echo $((ox + $1 * scale + scale / 2)); }
win_y() { echo $((oy + $1 * scale + scale / 2)); }

# Left click on screen pixel (x, y).
click_at() {
  xdotool mousemove --window "$lesson_window" "$(win_x "$1")" "$(win_y "$2")" click 1
}

# The colour (RRGGBB) of screen pixel (x, y) in the window.
color_at() {
  "$PROBE" pixels "$lesson_window" "$(win_x "$1"),$(win_y "$2")"
}

# Window pixels of colour RRGGBB inside the screen rectangle x0,y0 .. x1,y1.
count_color() {
  "$PROBE" count "$lesson_window" "$1" \
    "$(($2 * scale)),$(($3 * scale)),$((($4 + 1) * scale - 1)),$((($5 + 1) * scale - 1))"
}

# Waits up to $1 seconds for the lesson to end; sets lesson_status to its
# exit status, or to "timeout" (the lesson is then killed by x_cleanup).
lesson_status=
lesson_wait() {
  local i
  for i in $(seq $(($1 * 10))); do
    kill -0 "$lesson_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$lesson_pid" 2>/dev/null; then
    lesson_status=timeout
    return
  fi
  lesson_status=0
  wait "$lesson_pid" || lesson_status=$?
  lesson_pid=
}

# utime + stime of a process in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
