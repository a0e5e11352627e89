// SPDX-License-Identifier: GPL-2.0-or-later
// "Beugung - Experimentierfeld": the diffraction bench on the lesson's
// toolkit. A single slit, a double slit or a grating in real units, light of
// one wavelength or white, the exact curve and the sum of the sources, the
// pattern on a screen at a distance with a measuring mark, the phasors.
//
//   main.cpp         the beugung-explorer program: the window display, then explorer_main
//   program.cpp      explorer_main: command line, start, the input loop, the end
//   settings.cpp     the settings' ranges and steps, NAME=VALUE words, the help
//   controls.cpp     the buttons, the focus, keys, clicks and drags
//   screen.cpp       the panels, the title, the control rows and the readouts
//   plot.cpp         the curves, their axes, legend and marks
//   screen_band.cpp  the screen at distance L: the fringes, the cm scale, the mark
//   phasors.cpp      the phasor panel
//   white_light.cpp  white light's intensities at one angle, every wavelength
//   planar_image.cpp pictures composed pixel by pixel, put on the screen whole
//   glyphs.cpp       the program's own characters (lambda, theta, mu, subscripts)
//   numbers.cpp      numbers with the language's decimal separator (a comma in German)
//   physics.cpp      the diffraction formulas, nothing drawn
//   light_colour.cpp the light's colours from the CIE 1931 observer, the registers
#pragma once

#include <cstdint>
#include <string>

#include <tarvelin/graphics.h>
#include "settings.h"

// --- the program's state ------------------------------------------------------

// The controls in the order Tab visits them: a "-" and a "+" for each row of
// settings (control 2 row and 2 row + 1), then "EXIT".
constexpr int16_t CONTROL_EXIT = 2 * ROW_COUNT;
constexpr int16_t CONTROL_COUNT = CONTROL_EXIT + 1;
constexpr int16_t control_minus(int16_t row) { return int16_t(2 * row); }
constexpr int16_t control_plus(int16_t row) { return int16_t(2 * row + 1); }

enum drag_target : int16_t { DRAG_NONE, DRAG_PLOT, DRAG_BAND };

struct explorer_state {
  explorer_settings set;                 // what the user sets
  int16_t focus = control_minus(ROW_B);  // the control Tab and Enter act on
  int16_t handles[CONTROL_COUNT] = {};   // button handles of the controls
  int16_t plot_handle = 0;               // the plot as a flat button, for clicks
  int16_t band_handle = 0;               // the screen band likewise
  int16_t drag = DRAG_NONE;              // what a held left button moves
  bool running = false;                  // until Esc, "EXIT" or window close
};
extern explorer_state explorer;

// The values as the drawing needs them.
bool white_light();
double wavelength_nm();  // 550 in white light: the phasors' and the ratios' reference
double b_lambdas();      // b / lambda
double g_lambdas();      // g / lambda
int16_t slits();         // K of the arrangement: 1, 2 or the grating's
int16_t source_count();  // N per slit
double screen_m();
double theta_degrees();
double plot_half_degrees();

// --- the screen ----------------------------------------------------------------

struct screen_box {
  int16_t x0, y0, x1, y1;  // absolute pixels, inclusive
};

constexpr int16_t BACKGROUND = LIGHTGRAY;    // as the lesson's
constexpr int16_t LIGHT = YELLOW;            // the register of the light's full colour
constexpr int16_t SUM_COLOR = WHITE;         // the sum of the sources
constexpr int16_t MARKER_COLOR = LIGHTGRAY;  // the chosen angle's dotted line
constexpr int16_t FACE = LIGHTGRAY, LIT = WHITE, SHADE = DARKGRAY, INK = BLACK;

constexpr screen_box TITLE_PANEL = {4, 4, 635, 21};
constexpr screen_box PLOT_PANEL = {4, 25, 635, 229};
constexpr screen_box BAND_PANEL = {4, 233, 635, 295};
constexpr screen_box CONTROL_PANEL = {4, 299, 251, 475};
constexpr screen_box READOUT_PANEL = {255, 299, 471, 475};
constexpr screen_box PHASOR_PANEL = {475, 299, 635, 475};
constexpr screen_box PANELS[] = {TITLE_PANEL,   PLOT_PANEL,    BAND_PANEL,
                                 CONTROL_PANEL, READOUT_PANEL, PHASOR_PANEL};

// The plot: -range to +range degrees over 613 columns (0 on column 320), the
// intensity 0 to 1 over 144 rows; the legend above I = 1, the angles below 0.
constexpr screen_box PLOT_AREA = {14, 31, 626, 223};
constexpr int16_t PLOT_ZERO_ROW = 201;  // absolute row of I = 0
constexpr int16_t PLOT_ONE_ROW = 57;    // absolute row of I = 1
constexpr int16_t PLOT_CENTRE_COLUMN = 320;

// The screen band: the fringes over 24 rows, the cm scale below them.
constexpr screen_box BAND_AREA = {14, 239, 626, 262};
constexpr screen_box BAND_SCALE = {14, 264, 626, 291};

constexpr screen_box PHASOR_AREA = {480, 315, 630, 441};

// The control rows, 15 pixels apart from ROW_TOP, their buttons at the right:
// 13 rows high, the least that holds a label of the 8 x 8 font inside the
// frame, the lit edge and the shadow of a raised face.
constexpr int16_t ROW_TOP = 305, ROW_PITCH = 15;
constexpr screen_box EXIT_BOX = {574, 7, 630, 18};

// The whole screen as the layout's world: screen pixels, y downwards.
void use_screen_layout();

// A control's button rectangle (as given to button_define).
screen_box control_box(int16_t c);

// White light at one angle's sine: for each sample of white_spectrum its
// exact I / I0 and (sums not null) that of the N K sources.
void white_intensities(double sine, double* exact, double* sums);

// How many samples a column of the plot or the band spanning sine_span in
// sin(theta) takes, so that unresolved fringes show as their envelope.
int fringe_samples(double sine_span);
// The same with what it needs of the settings taken once, for a whole redraw.
struct fringe_density {
  double widest_nm, shortest_nm;  // the fastest factor's width, the shortest wavelength
  int cap;
};
fringe_density fringe_density_now();
int fringe_samples(double sine_span, const fringe_density& d);

// The plot's and the band's columns as angles and back (absolute columns).
double plot_column_degrees(int16_t screen_x);
double band_column_degrees(int16_t screen_x);

// --- the program -----------------------------------------------------------------

// The program: command line, start, the input loop, the end. Returns the
// exit status of a normal end (Esc, "EXIT").
int explorer_main(int argc, const char* const* argv);

// Graphics are on: lays out the screen, starts mouse and buttons, draws all.
void explorer_start();
// One pass of the input loop: takes what the user did and redraws what it
// changed. False once the user has ended the program.
bool explorer_poll();

// A key: its DOS code, and the scan code after a 0.
void explorer_key(uint8_t code, uint8_t scan);

// Drawing.
void draw_explorer_screen();
void draw_values();  // everything a setting changes: plot, band, rows, readouts, phasors
void draw_plot();
void draw_band();
void draw_control_rows();
void draw_readouts();
void draw_phasors();
void draw_focus();
void apply_light_colours();
void raised_panel(const screen_box& box);
// A picture of colour registers, row by row over the box of absolute
// pixels, put on the screen as one image; image holds the toolkit's image of
// the box (gimagesize bytes). The world must be the screen's pixels. The
// picture's rows repeat every period rows (the box's height if they do
// not), and pixels holds only the first period of them.
void put_pixel_picture(const screen_box& box, const uint8_t* pixels, int period, uint8_t* image);
// A box of absolute pixels filled with a colour; the fill colour stays.
void fill_box(int x0, int y0, int x1, int y1, int16_t colour);

// Numbers with the screen language's decimal separator (decimal_separator:
// a comma in German and in the C locale, a point in English), "-0" never shown.
std::string german_number(double value, int decimals);
// With at least digits significant digits and at least min_decimals decimals,
// so that a small value does not read as 0.
std::string german_significant(double value, int digits, int min_decimals);

// The program's own characters in the toolkit's font, at the bytes below;
// explorer_start defines them.
constexpr char GLYPH_LAMBDA = '\x01';
constexpr char GLYPH_THETA = '\x02';
constexpr char GLYPH_SUB_0 = '\x03';
constexpr char GLYPH_SUB_N = '\x04';
constexpr int GLYPH_COUNT = 4;
extern const uint8_t explorer_glyphs[GLYPH_COUNT][8];
void explorer_define_glyphs();

// Back to the values at program start (tests).
void explorer_reset_state();
