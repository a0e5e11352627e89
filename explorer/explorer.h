// SPDX-License-Identifier: GPL-2.0-or-later
// "Beugung - Experimentierfeld": the explorer of single-slit diffraction on
// the lesson's toolkit. Slit width, wavelength, number of sources and the
// angle are set with buttons or keys; the plot shows the exact curve and the
// sum of the sources, the panels the numbers and the phasor chain.
//
//   main.cpp       the beugung-explorer program: the window display, then explorer_main
//   program.cpp    explorer_main: command line, start, the input loop, the end
//   controls.cpp   the buttons, the focus, keys and clicks, the values' steps
//   screen.cpp     the panels, the title and the readouts
//   plot.cpp       the curves, their axes and marks
//   phasors.cpp    the phasor panel
//   glyphs.cpp     the program's own characters (lambda, theta, subscripts)
//   numbers.cpp    numbers with a decimal comma
//   physics.cpp    the diffraction formulas, nothing drawn
//   light_colour.cpp the light's colour from the CIE 1931 functions
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/graphics/graphics.h"

// --- what the user sets ------------------------------------------------------

constexpr int16_t SOURCE_CHOICES = 10;
extern const int16_t source_counts[SOURCE_CHOICES];  // 1, 2, 3, 4, 5, 10, 20, 50, 100, 200

constexpr int16_t B_MIN_HALVES = 2, B_MAX_HALVES = 40;  // 1 to 20 wavelengths in halves
constexpr int16_t LAMBDA_MIN_NM = 380, LAMBDA_MAX_NM = 750, LAMBDA_STEP_NM = 10;
constexpr int16_t THETA_LIMIT_TENTHS = 900;  // the angle in tenths of a degree
constexpr int16_t THETA_STEP_TENTHS = 5;     // one key press

// The controls in the order Tab visits them.
enum control : int16_t {
  CONTROL_B_MINUS,
  CONTROL_B_PLUS,
  CONTROL_LAMBDA_MINUS,
  CONTROL_LAMBDA_PLUS,
  CONTROL_N_MINUS,
  CONTROL_N_PLUS,
  CONTROL_THETA_MINUS,
  CONTROL_THETA_PLUS,
  CONTROL_EXIT,
  CONTROL_COUNT
};

struct explorer_state {
  int16_t b_halves = 8;                 // slit width in half wavelengths
  int16_t lambda_nm = 550;              // wavelength
  int16_t source_choice = 5;            // index into source_counts (10 sources)
  int16_t theta_tenths = 100;           // the chosen angle, tenths of a degree
  int16_t focus = CONTROL_B_MINUS;      // the control Tab and Enter act on
  int16_t handles[CONTROL_COUNT] = {};  // button handles of the controls
  int16_t plot_handle = 0;              // the plot as a flat button, for clicks
  bool running = false;                 // until Esc, "EXIT" or window close
};
extern explorer_state explorer;

double slit_b_lambdas();  // b / lambda
int16_t source_count();   // N
double theta_degrees();

// --- the screen ----------------------------------------------------------------

struct screen_box {
  int16_t x0, y0, x1, y1;  // absolute pixels, inclusive
};

constexpr int16_t BACKGROUND = LIGHTGRAY;    // as the lesson's
constexpr int16_t LIGHT = YELLOW;            // the palette entry set to the light's colour
constexpr int16_t SUM_COLOR = WHITE;         // the sum of the sources
constexpr int16_t MARKER_COLOR = LIGHTGRAY;  // the chosen angle's dotted line

constexpr screen_box TITLE_PANEL = {4, 4, 635, 21};
constexpr screen_box PLOT_PANEL = {4, 25, 635, 299};
constexpr screen_box CONTROL_PANEL = {4, 303, 251, 475};
constexpr screen_box READOUT_PANEL = {255, 303, 471, 475};
constexpr screen_box PHASOR_PANEL = {475, 303, 635, 475};
constexpr screen_box PANELS[] = {TITLE_PANEL, CONTROL_PANEL, PLOT_PANEL, READOUT_PANEL,
                                 PHASOR_PANEL};

// The plot: -90 to 90 degrees over 613 columns (3.4 a degree, 0 on column
// 320), the intensity 0 to 1 over 220 rows.
constexpr screen_box PLOT_AREA = {14, 31, 626, 293};
constexpr double PLOT_COLUMNS_PER_DEGREE = 3.4;
constexpr int16_t PLOT_ZERO_ROW = 269;  // absolute row of I = 0
constexpr int16_t PLOT_ONE_ROW = 49;    // absolute row of I = 1

constexpr screen_box PHASOR_AREA = {480, 321, 630, 441};

// The whole screen as the layout's world: screen pixels, y downwards.
void use_screen_layout();

// A control's button rectangle (as given to button_define).
screen_box control_box(int16_t c);

// --- the program -----------------------------------------------------------------

// The program: command line, start, the input loop, the end. Returns the
// exit status of a normal end (Esc, "EXIT").
int explorer_main(int argc, const char* const* argv);

// Graphics are on: lays out the screen, starts mouse and buttons, draws all.
void explorer_start();
// One pass of the input loop: takes what the user did and redraws what it
// changed. False once the user has ended the program.
bool explorer_poll();

// A key (its DOS code, and the scan code after a 0), and a click on the plot
// at a screen column.
void explorer_key(uint8_t code, uint8_t scan);
void explorer_choose_column(int16_t screen_x);

// Drawing.
void draw_explorer_screen();
void draw_plot();
void draw_readouts();
void draw_phasors();
void draw_focus();
void apply_light_colour();
void raised_panel(const screen_box& box);

// Numbers in German notation: a decimal comma, "-0" never shown.
std::string german_number(double value, int decimals);
// With at least digits significant digits and at least min_decimals decimals,
// so that a small value does not read as 0.
std::string german_significant(double value, int digits, int min_decimals);

// Text at the world point with the program's own characters: the bytes
// below name them; everything else is code page 437 through gtext.
constexpr char GLYPH_LAMBDA = '\x01';
constexpr char GLYPH_THETA = '\x02';
constexpr char GLYPH_SUB_0 = '\x03';
constexpr char GLYPH_SUB_N = '\x04';
extern const uint8_t explorer_glyphs[4][8];
void explorer_text(float x, float y, const char* text);

// Back to the values at program start (tests).
void explorer_reset_state();
