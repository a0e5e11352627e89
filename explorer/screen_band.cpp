// SPDX-License-Identifier: GPL-2.0-or-later
// The screen band: what a screen at the distance L shows, linear in x as a
// ruler on the screen would read it, the cm scale below and the measuring
// mark at the chosen angle.
//
// The band reaches out to the plot's angle (70 degrees at most, beyond which
// x runs away), so that for small ranges it lines up with the plot. Each
// column averages the intensity over its width, as the screen's light would
// add up there; the colour is dithered over the light's registers and the band goes to the screen
// as one planar image.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <tarvelin/graphics.h>
#include "explorer.h"
#include "light_colour.h"
#include "physics.h"

namespace {

constexpr int COLUMNS = BAND_AREA.x1 - BAND_AREA.x0 + 1;         // 613
constexpr int ROWS = BAND_AREA.y1 - BAND_AREA.y0 + 1;            // 24
constexpr int HALF_COLUMNS = PLOT_CENTRE_COLUMN - BAND_AREA.x0;  // 306 on each side of x = 0
constexpr double LIMIT_DEGREES = 70;
constexpr double LONG_EXPOSURE = 20;

constexpr int PLANES = 4, PLANE_BYTES = (COLUMNS + 7) / 8;
constexpr int IMAGE_BYTES = 4 + ROWS * PLANES * PLANE_BYTES;

constexpr int16_t SCALE_INK = SHADE, MARK_INK = INK;
constexpr int TICK_ROW = BAND_SCALE.y0, LABEL_TOP = BAND_SCALE.y0 + 6;
constexpr int MARK_BASE = BAND_SCALE.y0 + 24;  // the mark's label, bottom row
constexpr int ABOVE_BAND = BAND_AREA.y0 - 4;   // the top mark's first row, inside the panel
constexpr int MIN_LABEL_SPACING = 56;          // pixels between labelled ticks

// tan of the band's outermost angle: x / L at its edge columns.
double edge_tangent() { return std::tan(std::min(plot_half_degrees(), LIMIT_DEGREES) * PI / 180); }

// x / L at an offset from the centre column, in columns.
double tangent_at(double offset) { return offset / HALF_COLUMNS * edge_tangent(); }

double sine_of_tangent(double t) { return t / std::sqrt(1 + t * t); }

// The light at one angle (its sine): I for one wavelength, else X, Y, Z of
// the white spectrum (Y = I there).
void light_at(double sine, double xyz[3]) {
  if (!white_light()) {
    const int k = slits();
    const double array = k > 1 ? array_factor(PI * g_lambdas() * sine, k) : 1.0;
    xyz[1] += slit_intensity(PI * b_lambdas() * sine) * array;
    return;
  }
  double intensities[WHITE_SAMPLES];
  white_intensities(sine, intensities, nullptr);
  for (int i = 0; i < WHITE_SAMPLES; ++i) {
    xyz[0] += intensities[i] * white_spectrum[i].x;
    xyz[1] += intensities[i] * white_spectrum[i].y;
    xyz[2] += intensities[i] * white_spectrum[i].z;
  }
}

// The colour of each column, linear sRGB.
void column_colours(const light_palette& palette, double rgb[COLUMNS][3]) {
  const double exposure = explorer.set.long_exposure ? LONG_EXPOSURE : 1.0;
  const double* full = palette.linear[LIGHT_REGISTER_COUNT - 1];
  const fringe_density density = fringe_density_now();
  for (int c = 0; c < COLUMNS; ++c) {
    const double t0 = tangent_at(c - HALF_COLUMNS - 0.5), t1 = tangent_at(c - HALF_COLUMNS + 0.5);
    const int n = fringe_samples(std::fabs(sine_of_tangent(t1) - sine_of_tangent(t0)), density);
    double xyz[3] = {0, 0, 0};
    for (int j = 0; j < n; ++j) light_at(sine_of_tangent(t0 + (t1 - t0) * (j + 0.5) / n), xyz);
    for (double& v : xyz) v *= exposure / n;
    if (white_light()) {
      mixture_linear_srgb(xyz[0], xyz[1], xyz[2], rgb[c]);
      continue;
    }
    const double brightness = std::min(1.0, xyz[1]);
    for (int i = 0; i < 3; ++i) rgb[c][i] = brightness * full[i];
  }
}

void fringes() {
  light_palette palette;
  make_light_palette(white_light() ? WHITE_LIGHT : explorer.set.lambda_nm, &palette);
  static double rgb[COLUMNS][3];
  column_colours(palette, rgb);

  static uint8_t image[IMAGE_BYTES];
  // A column is one colour: its mix is taken once, and the dither repeats
  // down it, so only the first period of rows is picked and packed.
  constexpr int PICKED = std::min(ROWS, DITHER_PERIOD);
  static uint8_t pixels[PICKED][COLUMNS];
  const screen_box a = BAND_AREA;
  for (int c = 0; c < COLUMNS; ++c) {
    const dither_mix mix = dither_mix_of(palette, rgb[c]);
    for (int row = 0; row < PICKED; ++row)
      pixels[row][c] = uint8_t(dither_pick(mix, a.x0 + c, a.y0 + row));
  }
  put_pixel_picture(a, &pixels[0][0], PICKED, image);
}

// x in cm of an offset from the centre column.
double centimetres(double offset) { return explorer.set.screen_cm * tangent_at(offset); }

// The smallest of 1, 2, 5 times a power of ten that leaves room for labels.
double scale_step(double cm_per_column) {
  const double least = cm_per_column * MIN_LABEL_SPACING;
  double power = std::pow(10.0, std::floor(std::log10(least)));
  for (;; power *= 10)
    for (double m : {1.0, 2.0, 5.0})
      if (m * power >= least * (1 - 1e-9)) return m * power;
}

int column_of_cm(double cm) { return PLOT_CENTRE_COLUMN + int(std::lround(cm / centimetres(1))); }

void scale() {
  const screen_box s = BAND_SCALE;
  const double per_column = centimetres(1);
  const double step = scale_step(per_column);
  const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  const double minor = step / (std::lround(mantissa) == 2 ? 4 : 5);
  const int label_decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
  const double edge = centimetres(HALF_COLUMNS);
  gcolor(SCALE_INK);
  gthick(0);
  // Minor ticks only where they stay apart.
  if (minor / per_column >= 4) {
    for (double k = -std::floor(edge / minor); k * minor <= edge * (1 + 1e-12); ++k) {
      const int x = column_of_cm(k * minor);
      gmove(float(x), float(TICK_ROW));
      gdraw(float(x), float(TICK_ROW + 1));
    }
  }
  const char UNIT[] = "cm";
  const int unit_left = s.x1 - 8 * int(sizeof UNIT - 1) + 1;
  gtextjustify(0, 2);
  gmove(float(unit_left), float(LABEL_TOP));
  gtext(UNIT);
  for (double k = -std::floor(edge / step); k * step <= edge * (1 + 1e-12); ++k) {
    const int x = column_of_cm(k * step);
    gmove(float(x), float(TICK_ROW));
    gdraw(float(x), float(TICK_ROW + 3));
    const std::string label = german_number(k * step, label_decimals);
    const int w = 8 * int(label.size());
    const int left = x - w / 2;
    if (left < s.x0 || left + w > unit_left - 6) continue;
    gmove(float(left), float(LABEL_TOP));
    gtext(label.c_str());
  }
  gtextjustify(0, 0);
}

// A filled triangle of rows rows, its point at (x, tip), opening by one
// pixel to each side a row, towards the rows given by direction.
void triangle(int x, int tip, int rows, int direction) {
  for (int r = 0; r < rows; ++r) {
    const int y = tip + direction * r;
    gmove(float(x - r), float(y));
    gdraw(float(x + r), float(y));
  }
}

void measuring_mark() {
  const screen_box s = BAND_SCALE;
  const double theta = theta_degrees();
  std::string text;
  if (std::fabs(theta) >= 90) {
    text = std::string("x = ") + (theta < 0 ? "-" : "") + "\xEC";
  } else {
    const double x = screen_position(explorer.set.screen_cm, theta * PI / 180);
    text = std::string("x = ") + german_significant(x, 3, 0) + " cm";
  }
  const double offset = std::fabs(theta) >= 90
                            ? (theta < 0 ? -1e9 : 1e9)
                            : std::tan(theta * PI / 180) / edge_tangent() * HALF_COLUMNS;
  const int w = 8 * int(text.size());
  int left = 0;
  gcolor(MARK_INK);
  gthick(0);
  if (std::fabs(offset) <= HALF_COLUMNS + 0.5) {
    const int x = PLOT_CENTRE_COLUMN + int(std::lround(offset));
    triangle(x, BAND_AREA.y0 - 2, 3, -1);  // above the band, pointing down at it
    triangle(x, TICK_ROW, 5, 1);           // below, pointing up
    left = std::clamp(x - w / 2, int(s.x0), int(s.x1) - w + 1);
  } else if (offset < 0) {
    text.insert(0, "\x1B ");
    left = s.x0;
  } else {
    text += " \x1A";
    left = s.x1 - 8 * int(text.size()) + 1;
  }
  gtextjustify(0, 0);
  gmove(float(left), float(MARK_BASE));
  gtext(text.c_str());
}

}  // namespace

double band_column_degrees(int16_t screen_x) {
  return std::atan(tangent_at(screen_x - PLOT_CENTRE_COLUMN)) * 180 / PI;
}

void draw_band() {
  use_screen_layout();
  fringes();
  fill_box(BAND_SCALE.x0, BAND_SCALE.y0, BAND_SCALE.x1, BAND_SCALE.y1, FACE);
  fill_box(BAND_AREA.x0 - 4, ABOVE_BAND, BAND_AREA.x1 + 4, BAND_AREA.y0 - 2, FACE);
  scale();
  measuring_mark();
}
