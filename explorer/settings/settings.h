// SPDX-License-Identifier: GPL-2.0-or-later
// What the user sets: the arrangement, its lengths, the light, the sources,
// the screen, the angle and the order of the measurement, the exposure and
// the plot's range. Each value has its range and its steps here; words of
// the form NAME=VALUE set them at start.
#pragma once

#include <cstdint>
#include <string>

enum arrangement_kind : int16_t {
  ARRANGEMENT_SLIT,         // "spalt"
  ARRANGEMENT_DOUBLE_SLIT,  // "doppelspalt": K = 2
  ARRANGEMENT_GRATING,      // "gitter": K slits
  ARRANGEMENT_COUNT
};

constexpr int16_t LAMBDA_WHITE = 0;  // white light in place of a wavelength

struct explorer_settings {
  int16_t arrangement = ARRANGEMENT_SLIT;
  int32_t b_nm = 2000;         // slit width
  int32_t g_nm = 10000;        // slit spacing, centre to centre; always above b
  int16_t grating_slits = 10;  // K of the grating
  int16_t lambda_nm = 550;     // wavelength, or LAMBDA_WHITE
  int16_t sources = 10;        // N, point sources per slit
  int16_t screen_cm = 100;     // L, the screen's distance
  int16_t theta_centi = 1000;  // the chosen angle (the measuring mark), 1/100 degree
  int16_t order = 1;           // m, the order the measurement assumes
  int16_t long_exposure = 0;   // 1: the screen's weak orders lifted
  int16_t range_choice = 0;    // index into PLOT_RANGES

  bool operator==(const explorer_settings&) const = default;
};

constexpr int32_t B_MIN_NM = 100, B_MAX_NM = 100000;  // 0,1 to 100 um
constexpr int32_t G_MIN_NM = 200, G_MAX_NM = 500000;  // 0,2 to 500 um, above b
constexpr int16_t K_MIN = 2, K_MAX = 100;             // the grating's slits
constexpr int16_t LAMBDA_MIN_NM = 380, LAMBDA_MAX_NM = 750;
constexpr int16_t N_MIN = 1, N_MAX = 200;          // sources per slit
constexpr int16_t L_MIN_CM = 10, L_MAX_CM = 1000;  // 0,1 to 10 m
constexpr int16_t THETA_LIMIT_CENTI = 9000;        // -90 to 90 degrees
constexpr int16_t M_MIN = 1, M_MAX = 20;

// The source counts the buttons step through.
constexpr int16_t SOURCE_CHOICES = 10;
constexpr int16_t source_choices[SOURCE_CHOICES] = {1, 2, 3, 4, 5, 10, 20, 50, 100, 200};

// The plot's half range in degrees, and the angle's key step there.
struct plot_range {
  int16_t half_degrees;
  int16_t theta_step_centi;
};
constexpr int16_t RANGE_CHOICES = 6;
constexpr plot_range PLOT_RANGES[RANGE_CHOICES] = {{90, 50}, {45, 20}, {20, 10},
                                                   {10, 5},  {5, 2},   {2, 1}};

// The number of slits of the arrangement: 1, 2 or the grating's K.
int16_t slit_count(const explorer_settings& s);
// Whether g and K mean anything in the arrangement.
bool uses_spacing(const explorer_settings& s);
bool uses_slit_count(const explorer_settings& s);

// The words given at start, in order; a later word overrides an earlier
// one. On an error, returns false with a message in the user's language
// (German in the program) that names the word and the range; *s is then
// unchanged.
bool apply_setting_words(int count, const char* const* words, explorer_settings* s,
                         std::string* error);

// The settings as words, the same that apply_setting_words takes, joined by
// separator: "anordnung=gitter b=2 g=10 ...", every value that the
// arrangement uses.
std::string setting_words(const explorer_settings& s, char separator);

// The help for /h: every setting, its values and its range (a msgid of
// explorer_console_texts).
extern const char SETTINGS_HELP[];

// One step of a value up (+1) or down (-1), small or large (PageUp and
// PageDown), or to its end (Home: -1, End: +1), kept in its range and with
// g above b. The row names the value as the controls order them. True when
// the value moved.
enum setting_row : int16_t {
  ROW_ARRANGEMENT,
  ROW_B,
  ROW_G,
  ROW_K,
  ROW_LAMBDA,
  ROW_N,
  ROW_L,
  ROW_THETA,
  ROW_M,
  ROW_EXPOSURE,
  ROW_RANGE,
  ROW_COUNT
};
enum step_size : int16_t { STEP_SMALL, STEP_LARGE, STEP_END };
bool step_setting(explorer_settings* s, int16_t row, int16_t direction, int16_t size);
// Whether a step in the direction would move the value (false at its limit,
// and for a value the arrangement does not use).
bool can_step(const explorer_settings& s, int16_t row, int16_t direction);
bool row_applies(const explorer_settings& s, int16_t row);

// The angle set directly (a click or a drag), kept in its range.
void set_theta_centi(explorer_settings* s, long centi);
