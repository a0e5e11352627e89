// SPDX-License-Identifier: GPL-2.0-or-later
// The controls: a "-" and a "+" button for each row of settings, "EXIT",
// the plot and the band as flat buttons for clicks and drags, the focus that
// Tab and Shift+Tab move and Enter presses, and the keys that change values.
#include <algorithm>
#include <cmath>

#include <tarvelin/buttons.h>
#include <tarvelin/graphics.h>
#include <tarvelin/mouse.h>
#include <tarvelin/runtime.h>
#include "explorer.h"
#include "light_colour.h"
#include "texts.h"

explorer_state explorer;

namespace {

constexpr uint8_t KEY_TAB = 9, KEY_ENTER = 13, KEY_ESC = 27;
// Keys without a character, as the BIOS gives them after a 0.
constexpr uint8_t SCAN_SHIFT_TAB = 15, SCAN_HOME = 71, SCAN_UP = 72, SCAN_PAGE_UP = 73,
                  SCAN_LEFT = 75, SCAN_RIGHT = 77, SCAN_END = 79, SCAN_DOWN = 80,
                  SCAN_PAGE_DOWN = 81;
constexpr int16_t LEFT_HELD = 1;  // the driver's bit of the left button

// Up and down change the focused value, PageUp and PageDown in large steps,
// Home and End to its ends; left and right move the angle, wherever the
// focus is.
constexpr int16_t FOCUSED_ROW = -2;
struct scan_step {
  uint8_t scan;
  int16_t row, direction, size;
};
constexpr scan_step SCAN_STEPS[] = {
    {SCAN_UP, FOCUSED_ROW, 1, STEP_SMALL},      {SCAN_DOWN, FOCUSED_ROW, -1, STEP_SMALL},
    {SCAN_PAGE_UP, FOCUSED_ROW, 1, STEP_LARGE}, {SCAN_PAGE_DOWN, FOCUSED_ROW, -1, STEP_LARGE},
    {SCAN_HOME, FOCUSED_ROW, -1, STEP_END},     {SCAN_END, FOCUSED_ROW, 1, STEP_END},
    {SCAN_RIGHT, ROW_THETA, 1, STEP_SMALL},     {SCAN_LEFT, ROW_THETA, -1, STEP_SMALL},
};

// The focus ring 2 pixels outside a button must not touch its neighbour's.
constexpr int16_t MINUS_LEFT = 189, PLUS_LEFT = 219, BUTTON_W = 24, BUTTON_H = 12;

// The value a control changes; -1 for "EXIT".
int16_t row_of(int16_t c) { return c == CONTROL_EXIT ? -1 : int16_t(c / 2); }
int16_t direction_of(int16_t c) { return c % 2 == 0 ? -1 : 1; }

// A control Tab stops at: "EXIT", and the buttons of values the
// arrangement uses.
bool reachable(int16_t c) { return c == CONTROL_EXIT || row_applies(explorer.set, row_of(c)); }

void step(int16_t row, int16_t direction, int16_t size) {
  if (row < 0) return;
  if (step_setting(&explorer.set, row, direction, size)) draw_values();
}

// The lesson's buttons' look: light grey face, dark grey shadow, raised by
// one pixel, on the panel's grey, left mouse button only, the hand pointer.
int16_t define_button(const screen_box& b) {
  return button_define(b.x0, b.y0, b.x1, b.y1, LIGHTGRAY, DARKGRAY, 1, BACKGROUND, 0, 0, nullptr,
                       nullptr, 1, 6, nullptr);
}

void press(int16_t c) {
  if (c == CONTROL_EXIT) {
    explorer.running = false;
    return;
  }
  step(row_of(c), direction_of(c), STEP_SMALL);
}

// Whether Tab (by 1) or Shift+Tab (by -1) would wrap round from the focus.
bool wraps(int16_t by) {
  for (int16_t c = int16_t(explorer.focus + by); c >= 0 && c < CONTROL_COUNT; c = int16_t(c + by))
    if (reachable(c)) return false;
  return true;
}

// A page lets Tab and Shift+Tab leave the picture where they would wrap round.
void report_focus_edges() { pc::rt_focus_edges(wraps(-1), wraps(1)); }

// The next control Tab (by 1) or Shift+Tab (by -1) reaches from c.
int16_t next_reachable(int16_t c, int16_t by) {
  do {
    c = int16_t((c + by + CONTROL_COUNT) % CONTROL_COUNT);
  } while (!reachable(c));
  return c;
}

void show_focus() {
  draw_focus();
  report_focus_edges();
}

void move_focus(int16_t by) {
  explorer.focus = next_reachable(explorer.focus, by);
  show_focus();
}

// A flat button without a frame over an area, for its clicks and drags.
int16_t define_area(const screen_box& a) {
  return button_define(a.x0, a.y0, a.x1, a.y1, BLACK, BLACK, -1, BLACK, 0, 0, nullptr, nullptr, 1,
                       0, nullptr);
}

// The angle of the pointer's column on what the drag holds, the plot or
// the band, kept to its area.
void choose_column(int16_t screen_x) {
  const bool plot = explorer.drag == DRAG_PLOT;
  const screen_box& a = plot ? PLOT_AREA : BAND_AREA;
  const int16_t x = std::clamp(screen_x, a.x0, a.x1);
  const double degrees = plot ? plot_column_degrees(x) : band_column_degrees(x);
  const explorer_settings before = explorer.set;
  set_theta_centi(&explorer.set, std::lround(degrees * 100.0));
  if (!(explorer.set == before)) draw_values();
}

void follow_drag() {
  int16_t x = 0, y = 0;
  if ((mouse_screenpos(&x, &y) & LEFT_HELD) == 0) {
    explorer.drag = DRAG_NONE;
    return;
  }
  choose_column(x);
}

void draw_button_labels() {
  for (int16_t c = 0; c < CONTROL_EXIT; ++c) {
    // A control at its limit, or of a value not in use, shows its sign grey.
    const bool live = can_step(explorer.set, row_of(c), direction_of(c));
    button_label(explorer.handles[c], LIGHTGRAY, c % 2 == 0 ? "-" : "+", 1,
                 live ? BLACK : DARKGRAY);
  }
}

}  // namespace

bool white_light() { return explorer.set.lambda_nm == LAMBDA_WHITE; }
double wavelength_nm() { return white_light() ? 550.0 : explorer.set.lambda_nm; }
double b_lambdas() { return explorer.set.b_nm / wavelength_nm(); }
double g_lambdas() { return explorer.set.g_nm / wavelength_nm(); }
int16_t slits() { return slit_count(explorer.set); }
int16_t source_count() { return explorer.set.sources; }
double screen_m() { return explorer.set.screen_cm / 100.0; }
double theta_degrees() { return explorer.set.theta_centi / 100.0; }
double plot_half_degrees() { return PLOT_RANGES[explorer.set.range_choice].half_degrees; }

screen_box control_box(int16_t c) {
  if (c == CONTROL_EXIT) return EXIT_BOX;
  const int16_t top = int16_t(ROW_TOP + row_of(c) * ROW_PITCH);
  const int16_t left = c % 2 == 0 ? MINUS_LEFT : PLUS_LEFT;
  return {left, top, int16_t(left + BUTTON_W), int16_t(top + BUTTON_H)};
}

void explorer_reset_state() { explorer = explorer_state{}; }

void draw_values() {
  apply_light_colours();
  draw_plot();
  draw_band();
  draw_readouts();
  draw_phasors();
  draw_button_labels();
  // The controls of values the arrangement does not use may have held the
  // focus; it moves on to the next that Tab would reach. The focus draws
  // the rows of settings too.
  if (!reachable(explorer.focus)) explorer.focus = next_reachable(explorer.focus, 1);
  show_focus();
  pc::rt_offer_setting(setting_words(explorer.set, '&').c_str());
}

void explorer_start() {
  explorer.running = true;
  explorer.drag = DRAG_NONE;
  explorer_define_glyphs();
  use_screen_layout();
  gclear(BACKGROUND);
  mouse_init();
  button_init(CONTROL_COUNT + 3, 1024, int16_t(button_bufsize(0, 300, 120, 479)));
  draw_explorer_screen();
  // The plot and the band take clicks as flat buttons without a frame,
  // defined before they are drawn over their faces.
  explorer.plot_handle = define_area(PLOT_AREA);
  explorer.band_handle = define_area(BAND_AREA);
  for (int16_t c = 0; c < CONTROL_COUNT; ++c) explorer.handles[c] = define_button(control_box(c));
  button_label(explorer.handles[CONTROL_EXIT], LIGHTGRAY, explorer_tr("EXIT").c_str(), 0, BLACK);
  draw_values();
  const screen_box x = EXIT_BOX;
  mouse_goto((x.x0 + x.x1) / 2.0f, (x.y0 + x.y1) / 2.0f);
}

void explorer_key(uint8_t code, uint8_t scan) {
  const int16_t row = row_of(explorer.focus);
  switch (code) {
    case KEY_TAB:
      move_focus(1);
      return;
    case KEY_ENTER:
      press(explorer.focus);
      return;
    case KEY_ESC:
      explorer.running = false;
      return;
    case '+':
      step(row, 1, STEP_SMALL);
      return;
    case '-':
      step(row, -1, STEP_SMALL);
      return;
    case 0:
      break;
    default:
      return;
  }
  if (scan == SCAN_SHIFT_TAB) {
    move_focus(-1);
    return;
  }
  for (const scan_step& k : SCAN_STEPS)
    if (k.scan == scan) step(k.row == FOCUSED_ROW ? row : k.row, k.direction, k.size);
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
    if ((handle == explorer.plot_handle || handle == explorer.band_handle) &&
        (code == BUTTON_EV_PRESS_LEFT || code == BUTTON_EV_CLICK_LEFT)) {
      // Down on the plot or the band: the angle follows the pointer until
      // the button comes up.
      explorer.drag = handle == explorer.plot_handle ? DRAG_PLOT : DRAG_BAND;
      int16_t x = 0, y = 0;
      mouse_screenpos(&x, &y);
      choose_column(x);
      if (code == BUTTON_EV_CLICK_LEFT) explorer.drag = DRAG_NONE;
      continue;
    }
    if (code != BUTTON_EV_CLICK_LEFT) continue;
    for (int16_t c = 0; c < CONTROL_COUNT; ++c) {
      if (handle != explorer.handles[c] || !reachable(c)) continue;
      if (explorer.focus != c) {
        explorer.focus = c;
        show_focus();
      }
      press(c);
    }
  }
  if (explorer.drag != DRAG_NONE && explorer.running) follow_drag();
  return explorer.running;
}
