// SPDX-License-Identifier: GPL-2.0-or-later
// The controls: a "-" and a "+" button for each value, "EXIT", the plot as a
// flat button for clicks, the focus that Tab moves and Enter presses, and the
// keys that change the values.
#include <algorithm>
#include <cmath>

#include "explorer/explorer.h"
#include "platform/runtime.h"
#include "toolkit/graphics/graphics.h"
#include "toolkit/interaction/buttons.h"
#include "toolkit/interaction/mouse.h"

const int16_t source_counts[SOURCE_CHOICES] = {1, 2, 3, 4, 5, 10, 20, 50, 100, 200};

explorer_state explorer;

namespace {

constexpr uint8_t KEY_TAB = 9, KEY_ENTER = 13, KEY_ESC = 27;
constexpr uint8_t SCAN_UP = 72, SCAN_LEFT = 75, SCAN_RIGHT = 77, SCAN_DOWN = 80;
constexpr int16_t LEFT_PRESS = 2;  // the button event of the left mouse button going down

// The four rows of values, 24 pixels apart; their buttons at the right.
constexpr int16_t ROW_TOP = 311, ROW_STEP = 24;
constexpr int16_t MINUS_LEFT = 176, PLUS_LEFT = 208, BUTTON_W = 26, BUTTON_H = 18;
constexpr screen_box EXIT_BOX = {14, 441, 89, 466};

// The value a control changes: 0 b, 1 lambda, 2 N, 3 theta; -1 "EXIT".
int16_t row_of(int16_t c) { return c == CONTROL_EXIT ? -1 : c / 2; }

// One step of a value in a direction (-1, 1), kept in its range; true when
// it moved.
bool step_value(int16_t row, int16_t direction) {
  explorer_state& e = explorer;
  const explorer_state before = e;
  switch (row) {
    case 0:
      e.b_halves = int16_t(std::clamp<int>(e.b_halves + direction, B_MIN_HALVES, B_MAX_HALVES));
      break;
    case 1:
      e.lambda_nm = int16_t(
          std::clamp<int>(e.lambda_nm + direction * LAMBDA_STEP_NM, LAMBDA_MIN_NM, LAMBDA_MAX_NM));
      break;
    case 2:
      e.source_choice =
          int16_t(std::clamp<int>(e.source_choice + direction, 0, SOURCE_CHOICES - 1));
      break;
    case 3:
      e.theta_tenths = int16_t(std::clamp<int>(e.theta_tenths + direction * THETA_STEP_TENTHS,
                                               -THETA_LIMIT_TENTHS, THETA_LIMIT_TENTHS));
      break;
    default:
      return false;
  }
  return e.b_halves != before.b_halves || e.lambda_nm != before.lambda_nm ||
         e.source_choice != before.source_choice || e.theta_tenths != before.theta_tenths;
}

// Every value shows in the plot, the readouts and the phasors alike.
void redraw_values() {
  apply_light_colour();
  draw_plot();
  draw_readouts();
  draw_phasors();
}

void step(int16_t row, int16_t direction) {
  if (step_value(row, direction)) redraw_values();
}

// The lesson's buttons' look: light grey face, dark grey shadow, raised by
// one pixel, on the panel's grey, left mouse button only, the hand pointer.
int16_t define_button(const screen_box& b, const char* label) {
  const int16_t handle = button_define(b.x0, b.y0, b.x1, b.y1, LIGHTGRAY, DARKGRAY, 1, BACKGROUND,
                                       0, 0, nullptr, nullptr, 1, 6, nullptr);
  button_label(handle, LIGHTGRAY, label, 0, BLACK);
  return handle;
}

void press(int16_t c) {
  if (c == CONTROL_EXIT) {
    explorer.running = false;
    return;
  }
  step(row_of(c), c % 2 == 0 ? -1 : 1);
}

}  // namespace

double slit_b_lambdas() { return explorer.b_halves / 2.0; }
int16_t source_count() { return source_counts[explorer.source_choice]; }
double theta_degrees() { return explorer.theta_tenths / 10.0; }

screen_box control_box(int16_t c) {
  if (c == CONTROL_EXIT) return EXIT_BOX;
  const int16_t top = int16_t(ROW_TOP + row_of(c) * ROW_STEP);
  const int16_t left = c % 2 == 0 ? MINUS_LEFT : PLUS_LEFT;
  return {left, top, int16_t(left + BUTTON_W), int16_t(top + BUTTON_H)};
}

void explorer_reset_state() { explorer = explorer_state{}; }

void explorer_start() {
  explorer.running = true;
  use_screen_layout();
  gclear(BACKGROUND);
  mouse_init();
  button_init(CONTROL_COUNT + 2, 1024, int16_t(button_bufsize(0, 300, 120, 479)));
  draw_explorer_screen();
  // The plot takes clicks as a flat button without a frame, defined before
  // the plot is drawn over its face.
  const screen_box p = PLOT_AREA;
  explorer.plot_handle = button_define(p.x0, p.y0, p.x1, p.y1, BLACK, BLACK, -1, BLACK, 0, 0,
                                       nullptr, nullptr, 1, 0, nullptr);
  static const char* const labels[CONTROL_COUNT] = {"-", "+", "-", "+", "-", "+", "-", "+", "EXIT"};
  for (int16_t c = 0; c < CONTROL_COUNT; ++c)
    explorer.handles[c] = define_button(control_box(c), labels[c]);
  redraw_values();
  draw_focus();
  const screen_box x = EXIT_BOX;
  mouse_goto((x.x0 + x.x1) / 2.0f, (x.y0 + x.y1) / 2.0f);
}

void explorer_choose_column(int16_t screen_x) {
  const double degrees = (screen_x - PLOT_AREA.x0) / PLOT_COLUMNS_PER_DEGREE - 90.0;
  const int16_t tenths =
      int16_t(std::clamp<long>(std::lround(degrees * 10), -THETA_LIMIT_TENTHS, THETA_LIMIT_TENTHS));
  if (tenths == explorer.theta_tenths) return;
  explorer.theta_tenths = tenths;
  redraw_values();
}

void explorer_key(uint8_t code, uint8_t scan) {
  const int16_t row = row_of(explorer.focus);
  switch (code) {
    case KEY_TAB:
      explorer.focus = int16_t((explorer.focus + 1) % CONTROL_COUNT);
      draw_focus();
      return;
    case KEY_ENTER:
      press(explorer.focus);
      return;
    case KEY_ESC:
      explorer.running = false;
      return;
    case '+':
      step(row, 1);
      return;
    case '-':
      step(row, -1);
      return;
    case 0:
      break;
    default:
      return;
  }
  // Up and down change the focused value; left and right move the angle,
  // wherever the focus is.
  switch (scan) {
    case SCAN_UP:
      step(row, 1);
      break;
    case SCAN_DOWN:
      step(row, -1);
      break;
    case SCAN_RIGHT:
      step(row_of(CONTROL_THETA_PLUS), 1);
      break;
    case SCAN_LEFT:
      step(row_of(CONTROL_THETA_PLUS), -1);
      break;
    default:
      break;
  }
}

bool explorer_poll() {
  // The key test is also where mouse events arrive.
  while (pc::rt_kbhit() && explorer.running) {
    const uint8_t code = pc::rt_getch();
    explorer_key(code, code == 0 ? pc::rt_getch() : 0);
  }
  for (;;) {
    int16_t code = 0;
    const int16_t handle = button_event(&code);
    if (handle == 0 && code == 0) break;
    if (!explorer.running) continue;
    if (handle == explorer.plot_handle && (code == LEFT_PRESS || code == BUTTON_EV_CLICK_LEFT)) {
      int16_t x = 0, y = 0;
      mouse_screenpos(&x, &y);
      explorer_choose_column(x);
      continue;
    }
    if (code != BUTTON_EV_CLICK_LEFT) continue;
    for (int16_t c = 0; c < CONTROL_COUNT; ++c) {
      if (handle != explorer.handles[c]) continue;
      if (explorer.focus != c) {
        explorer.focus = c;
        draw_focus();
      }
      press(c);
    }
  }
  return explorer.running;
}
