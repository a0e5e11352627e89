// SPDX-License-Identifier: GPL-2.0-or-later
// The plot: intensity over the angle, the exact curve thick in the light's
// colour, the sum of the N K sources thin on top of it, the slit minima
// marked below the axis and the main maxima above their peaks.
//
// A grating's fringes can be far narrower than a column. Each column is
// therefore drawn as a vertical stroke over the lowest and the highest value
// among several samples across it (and at every main maximum inside it), so
// that unresolved fringes show as a filled envelope instead of aliasing into
// a random curve. Neighbouring columns share their edge samples, so the
// strokes always join.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include <tarvelin/graphics.h>
#include "explorer.h"
#include "light_colour.h"
#include "physics.h"
#include "texts.h"

namespace {

constexpr int16_t GRID = DARKGRAY, LABEL = LIGHTGRAY;
constexpr int COLUMNS = PLOT_AREA.x1 - PLOT_AREA.x0 + 1;         // 613
constexpr int HALF_COLUMNS = PLOT_CENTRE_COLUMN - PLOT_AREA.x0;  // 306 on each side of 0
constexpr int MAX_PEAKS_IN_COLUMN = 8;
constexpr int MARK_MIN_SPACING = 4;  // columns; denser marks would only paint the axis

// I on an absolute row: 0 on PLOT_ZERO_ROW, 1 on PLOT_ONE_ROW.
double intensity_of_row(int row) {
  return double(PLOT_ZERO_ROW - row) / (PLOT_ZERO_ROW - PLOT_ONE_ROW);
}

double column_offset_degrees(double offset) { return offset * plot_half_degrees() / HALF_COLUMNS; }

void enter_plot() {
  const screen_box a = PLOT_AREA;
  const float half = float(plot_half_degrees());
  gviewport(a.x0, a.y0, a.x1, a.y1);
  gwindow(-half, half, float(intensity_of_row(a.y1)), float(intensity_of_row(a.y0)));
}

// The two curves at one angle, given as its sine.
struct curve_values {
  double exact, sum;
};

// What the curves need of the settings, taken once for all the samples of a
// redraw.
struct curve_setup {
  bool white;
  int k, n;
  double b, g;  // b / lambda, g / lambda
};

curve_setup curve_setup_now() {
  return {white_light(), slits(), source_count(), b_lambdas(), g_lambdas()};
}

// Both curves share the array factor, so it is taken once per wavelength.
// White light weighs each wavelength with its share of the luminance; the
// shares add up to 1, so both curves are 1 at 0 degrees.
curve_values values_at(double sine, const curve_setup& s) {
  if (!s.white) {
    const double u = PI * s.b * sine, sin_u = std::sin(u);
    const double array = s.k > 1 ? array_factor(PI * s.g * sine, s.k) : 1.0;
    return {slit_intensity(u, sin_u) * array, sources_intensity(u, s.n, sin_u) * array};
  }
  double exact[WHITE_SAMPLES], sums[WHITE_SAMPLES];
  white_intensities(sine, exact, sums);
  curve_values v = {0, 0};
  for (int i = 0; i < WHITE_SAMPLES; ++i) {
    v.exact += white_spectrum[i].y * exact[i];
    v.sum += white_spectrum[i].y * sums[i];
  }
  return v;
}

struct column_range {
  double exact_lo, exact_hi, sum_lo, sum_hi;
  void take(const curve_values& v) {
    exact_lo = std::min(exact_lo, v.exact);
    exact_hi = std::max(exact_hi, v.exact);
    sum_lo = std::min(sum_lo, v.sum);
    sum_hi = std::max(sum_hi, v.sum);
  }
};

column_range columns[COLUMNS];

void sample_columns() {
  const double to_radians = PI / 180.0;
  const curve_setup setup = curve_setup_now();
  // The columns' edges lie in pairs about 0 degrees, e and COLUMNS - e, at
  // exactly opposite angles; sin is odd and the curves are even in the sine
  // (every step of them is), so each pair is taken once.
  // The edges' sines depend on the angle range alone: they are taken again
  // only when it changes.
  static double edge_sine[COLUMNS + 1];
  static double sines_half = 0;  // no range is 0 degrees wide
  if (plot_half_degrees() != sines_half) {
    for (int e = HALF_COLUMNS + 1; e <= COLUMNS; ++e) {
      edge_sine[e] = std::sin(column_offset_degrees(e - HALF_COLUMNS - 0.5) * to_radians);
      edge_sine[COLUMNS - e] = -edge_sine[e];
    }
    sines_half = plot_half_degrees();
  }
  static curve_values edge[COLUMNS + 1];
  for (int e = HALF_COLUMNS + 1; e <= COLUMNS; ++e) {
    edge[e] = values_at(edge_sine[e], setup);
    edge[COLUMNS - e] = edge[e];
  }
  const bool peaks = !setup.white && setup.k > 1;
  const double g = setup.g;
  const fringe_density density = fringe_density_now();
  for (int c = 0; c < COLUMNS; ++c) {
    const double d0 = column_offset_degrees(c - HALF_COLUMNS - 0.5);
    const double d1 = column_offset_degrees(c - HALF_COLUMNS + 0.5);
    const double left_sine = edge_sine[c], right_sine = edge_sine[c + 1];
    const curve_values left = edge[c], right = edge[c + 1];
    column_range& r = columns[c];
    r = {left.exact, left.exact, left.sum, left.sum};
    r.take(right);
    const int n = fringe_samples(std::fabs(right_sine - left_sine), density);
    for (int j = 1; j < n; ++j)
      r.take(values_at(std::sin((d0 + (d1 - d0) * j / n) * to_radians), setup));
    if (c == HALF_COLUMNS) r.take(values_at(0, setup));  // the central peak, however narrow
    if (peaks) {
      // The main maxima, sin theta = m lambda / g, that lie in the column.
      const double lo = std::min(left_sine, right_sine), hi = std::max(left_sine, right_sine);
      const double first = std::ceil(lo * g),
                   last = std::min(std::floor(hi * g), first + MAX_PEAKS_IN_COLUMN - 1);
      for (double m = first; m <= last; ++m) r.take(values_at(m / g, setup));
    }
  }
}

float column_x(int c) { return float(column_offset_degrees(c - HALF_COLUMNS)); }

// The columns' strokes are not drawn one by one: a drawing call each, for a
// few pixels, cost most of a redraw. They are painted instead into images of
// the plot's rows they reach, taken from the screen so that what lies under
// them stays, and put back. The plot is cut into slices of 64 columns with
// rows of their own: away from a peak the curves keep low, and reading and
// writing the empty rows above them would cost more than the painting. A
// slice's row of one colour's strokes is then one 64-bit word.
constexpr int PLOT_ROWS = PLOT_AREA.y1 - PLOT_AREA.y0 + 1;
constexpr int SLICE_COLUMNS = 64;
constexpr int SLICES = (COLUMNS + SLICE_COLUMNS - 1) / SLICE_COLUMNS;
constexpr int PLANES = 4, SLICE_PLANE_BYTES = SLICE_COLUMNS / 8;

// What a solid stroke from (x, y_a) to (x, y_b) lights, in absolute pixels:
// thick, the adapter widens a line by a pixel to each side across it, and a
// stroke of a single pixel counts as running along x, so it widens up and
// down. Cut to the plot, as the viewport clips; x0 > x1 or y0 > y1 if
// nothing is left.
screen_box stroke_pixels(int x, int y_a, int y_b, bool thick) {
  const int w = thick ? 1 : 0, across_x = y_a != y_b ? w : 0, across_y = w - across_x;
  const screen_box a = PLOT_AREA;
  return {int16_t(std::max(x - across_x, int(a.x0))),
          int16_t(std::max(std::min(y_a, y_b) - across_y, int(a.y0))),
          int16_t(std::min(x + across_x, int(a.x1))),
          int16_t(std::min(std::max(y_a, y_b) + across_y, int(a.y1)))};
}

bool has_pixels(const screen_box& b) { return b.x0 <= b.x1 && b.y0 <= b.y1; }

// A slice's columns in absolute pixels and the rows its strokes reach,
// top > bottom while none does.
struct plot_slice {
  int x0, x1, top, bottom;
};

// A slice's row of pixels as a word laid out as the image's plane bytes are
// in memory: the slice's first column in bit 7 of the first byte.
using slice_bits = uint64_t;
static_assert(std::endian::native == std::endian::little);

// The bits of the slice's columns lo to hi.
slice_bits bits_of_columns(int lo, int hi) {
  const uint64_t leftmost_high = (~uint64_t(0) >> lo) & (~uint64_t(0) << (63 - hi));
  return __builtin_bswap64(leftmost_high);
}

// The rows of one colour's strokes in each slice, by the plot's row (0 its
// top). Only the rows between a slice's top and bottom are ever set, and
// they are cleared again once painted, so every redraw starts from zeros.
using slice_rows = slice_bits[SLICES][PLOT_ROWS];

// Marks b in the rows of the slices it reaches (a stroke spans at most
// three columns, so one or two of them) and widens their rows to it.
void mark(slice_rows& rows, plot_slice* slices, const screen_box& b) {
  if (!has_pixels(b)) return;
  const screen_box a = PLOT_AREA;
  for (int k = (b.x0 - a.x0) / SLICE_COLUMNS; k <= (b.x1 - a.x0) / SLICE_COLUMNS; ++k) {
    plot_slice& s = slices[k];
    const int lo = std::max(int(b.x0), s.x0) - s.x0, hi = std::min(int(b.x1), s.x1) - s.x0;
    const slice_bits bits = bits_of_columns(lo, hi);
    for (int y = b.y0; y <= b.y1; ++y) rows[k][y - a.y0] |= bits;
    s.top = std::min(s.top, int(b.y0));
    s.bottom = std::max(s.bottom, int(b.y1));
  }
}

// A colour's bits in each plane, all set where the colour has the plane's bit.
struct colour_planes {
  slice_bits on[PLANES];
};

colour_planes planes_of(int16_t colour) {
  colour_planes c{};
  for (int p = 0; p < PLANES; ++p) c.on[p] = (colour >> (PLANES - 1 - p)) & 1 ? ~slice_bits(0) : 0;
  return c;
}

slice_bits load_bits(const uint8_t* plane, int bytes) {
  slice_bits v = 0;
  if (bytes == SLICE_PLANE_BYTES)
    std::memcpy(&v, plane, SLICE_PLANE_BYTES);
  else
    std::memcpy(&v, plane, size_t(bytes));
  return v;
}

void store_bits(uint8_t* plane, int bytes, slice_bits v) {
  if (bytes == SLICE_PLANE_BYTES)
    std::memcpy(plane, &v, SLICE_PLANE_BYTES);
  else
    std::memcpy(plane, &v, size_t(bytes));
}

// The plot's columns on the device, as _gdevx gives them in the plot's
// window. That window changes only with the angle range, so they are
// converted once a range instead of every redraw.
const int16_t* device_columns() {
  static int16_t x[COLUMNS];
  static double converted_half = 0;  // no range is 0 degrees wide
  if (plot_half_degrees() != converted_half) {
    for (int c = 0; c < COLUMNS; ++c) x[c] = _gdevx(column_x(c));
    converted_half = plot_half_degrees();
  }
  return x;
}

// A curve's rows by _gdevy in the plot's window. Neighbouring columns share
// their edge sample, so a column's lowest or highest value is often one of
// the column before's: those are taken from it instead of being converted
// again.
struct curve_rows {
  float value[2] = {NAN, NAN};  // the column before's lowest and highest, never equal at first
  int row[2] = {0, 0};

  int of(float v) const {
    if (v == value[0]) return row[0];
    if (v == value[1]) return row[1];
    return PLOT_AREA.y0 + _gdevy(v);
  }
  // The rows of lo and hi, kept for the next column.
  void take(double lo, double hi, int* lo_row, int* hi_row) {
    const float l = float(lo), h = float(hi);
    *lo_row = of(l);
    *hi_row = of(h);
    value[0] = l;
    value[1] = h;
    row[0] = *lo_row;
    row[1] = *hi_row;
  }
};

// In the plot's window: the rows come from the toolkit's own conversions of
// the values gmove and gdraw would be given, the exact curve thick in the
// light's colour first, the sum thin on top of it.
void draw_columns() {
  const screen_box a = PLOT_AREA;
  plot_slice slices[SLICES];
  for (int k = 0; k < SLICES; ++k) {
    const int x0 = a.x0 + k * SLICE_COLUMNS;
    slices[k] = {x0, std::min(x0 + SLICE_COLUMNS - 1, int(a.x1)), a.y1 + 1, a.y0 - 1};
  }
  static slice_rows light_rows, sum_rows;
  const int16_t* device_x = device_columns();
  curve_rows exact_rows, sum_rows_of;
  for (int c = 0; c < COLUMNS; ++c) {
    const column_range& r = columns[c];
    const int x = a.x0 + device_x[c];
    int exact_lo, exact_hi, sum_lo, sum_hi;
    exact_rows.take(r.exact_lo, r.exact_hi, &exact_lo, &exact_hi);
    sum_rows_of.take(r.sum_lo, r.sum_hi, &sum_lo, &sum_hi);
    mark(light_rows, slices, stroke_pixels(x, exact_lo, exact_hi, true));
    mark(sum_rows, slices, stroke_pixels(x, sum_lo, sum_hi, false));
  }

  static uint8_t image[4 + PLOT_ROWS * PLANES * SLICE_PLANE_BYTES];
  const colour_planes light = planes_of(LIGHT), sum_colour = planes_of(SUM_COLOR);
  use_screen_layout();
  for (int k = 0; k < SLICES; ++k) {
    const plot_slice& s = slices[k];
    if (s.top > s.bottom) continue;
    const int rows = s.bottom - s.top + 1;
    slice_bits* const light_row = light_rows[k] + (s.top - a.y0);
    slice_bits* const sum_row = sum_rows[k] + (s.top - a.y0);
    ggetimage(float(s.x0), float(s.top), float(s.x1), float(s.bottom), image);
    // The sum is drawn after the exact curve: where both are, it shows.
    const int plane_bytes = (s.x1 - s.x0 + 8) / 8;
    uint8_t* row = image + 4;
    for (int y = 0; y < rows; ++y, row += PLANES * plane_bytes) {
      const slice_bits on_sum = sum_row[y], on_light = light_row[y] & ~on_sum;
      if ((on_sum | on_light) == 0) continue;
      for (int p = 0; p < PLANES; ++p) {
        uint8_t* plane = row + p * plane_bytes;
        const slice_bits v = load_bits(plane, plane_bytes);
        store_bits(
            plane, plane_bytes,
            (v & ~(on_sum | on_light)) | (on_light & light.on[p]) | (on_sum & sum_colour.on[p]));
      }
    }
    gputimage(float(s.x0), float(s.top), image, 0);
    std::fill_n(light_row, rows, 0);
    std::fill_n(sum_row, rows, 0);
  }
  enter_plot();

  // The pen and the line settings as the last stroke would leave them.
  gcolor(SUM_COLOR);
  gthick(0);
  gmove(column_x(COLUMNS - 1), float(columns[COLUMNS - 1].sum_hi));
}

// The grid's step: at most five steps to each side.
double grid_step(double half) {
  constexpr double steps[] = {0.5, 1, 2, 5, 10, 15, 30};
  for (double s : steps)
    if (half / s <= 5.0 + 1e-9) return s;
  return 30;
}

std::string degree_label(double deg, double step) {
  return german_number(deg, step < 1 ? 1 : 0) + "\xF8";
}

void grid_and_axis() {
  const double half = plot_half_degrees(), step = grid_step(half);
  const int steps = int(std::lround(half / step));
  gthick(0);
  gcolor(GRID);
  glinestyle(int16_t(0x8888));
  for (int i = -steps + 1; i < steps; ++i) {
    gmove(float(i * step), 0);
    gdraw(float(i * step), 1);
  }
  for (float level : {0.5f, 1.0f}) {
    gmove(float(-half), level);
    gdraw(float(half), level);
  }
  glinestyle(-1);
  gcolor(LABEL);
  gmove(float(-half), 0);
  gdraw(float(half), 0);

  // The labels hang below the minima's marks; the outer ones stand inside
  // the plot, the right one leaves room for the axis' theta.
  for (int i = -steps; i <= steps; ++i) {
    const double deg = i * step;
    float x = float(deg);
    int16_t justify = 1;
    if (i == -steps) justify = 0;
    if (i == steps) {
      justify = 2;
      x = float(deg - gdx(14));
    }
    gtextjustify(justify, 2);
    gmove(x, gdy(8));
    gtext(degree_label(deg, step).c_str());
  }
  gtextjustify(0, 0);
  gtextxy(float(half - gdx(7)), gdy(15), "\x02");
  gtextxy(float(-half + gdx(3)), float(1 + gdy(-4)), "I/I\x03");
}

void legend() {
  const std::string exact =
      explorer_tr(white_light() ? N_("I/I{_0} exakt, wei\xE1") : N_("I/I{_0} exakt"));
  const std::string sum = explorer_tr(
      slits() > 1 ? N_("Summe von N = {1} Quellen je Spalt") : N_("Summe von N = {1} Quellen"),
      {std::to_string(source_count())});
  constexpr int SAMPLE = 16, GAP = 5, LINE = 11, RIGHT = PLOT_AREA.x1 - 4;
  const int text_left = RIGHT - 8 * int(std::max(exact.size(), sum.size())) + 1;
  const int sample_left = text_left - GAP - SAMPLE;
  const int base = PLOT_AREA.y0 + 11;
  // Laid out in the plot's pixels, still clipped to it.
  const screen_box a = PLOT_AREA;
  gviewport(a.x0, a.y0, a.x1, a.y1);
  gwindow(float(a.x0), float(a.x1), float(a.y1), float(a.y0));
  for (int line = 0; line < 2; ++line) {
    const int y = base + line * LINE;
    gcolor(line == 0 ? LIGHT : SUM_COLOR);
    gthick(line == 0 ? 1 : 0);
    gmove(float(sample_left), float(y - 3));
    gdraw(float(sample_left + SAMPLE - 1), float(y - 3));
    gthick(0);
    gcolor(LABEL);
    gtextxy(float(text_left), float(y), (line == 0 ? exact : sum).c_str());
  }
  enter_plot();
}

// Whether marks a first_degrees apart from 0 (the closest pair) stay apart.
bool marks_fit(double first_degrees) {
  return first_degrees * HALF_COLUMNS / plot_half_degrees() >= MARK_MIN_SPACING;
}

void mark_minima() {
  const double half = plot_half_degrees(), b = b_lambdas();
  double theta = 0;
  if (!minimum_angle(b, 1, &theta) || !marks_fit(theta * 180 / PI)) return;
  gcolor(LIGHT);
  gthick(0);
  for (int m = 1; minimum_angle(b, m, &theta) && theta * 180 / PI <= half; ++m) {
    for (int side : {-1, 1}) {
      const float deg = float(side * theta * 180 / PI);
      gmove(deg, gdy(2));
      gdraw(deg, gdy(5));
    }
  }
}

// Main maxima: a tick a little above the peak; a missing order (on a slit
// minimum) gets a small cross just above the axis instead.
void mark_main_maxima() {
  if (slits() < 2) return;
  const double half = plot_half_degrees(), g = g_lambdas();
  double theta = 0;
  if (!main_maximum_angle(g, 1, &theta) || !marks_fit(theta * 180 / PI)) return;
  const int32_t missing = first_missing_order(explorer.set.b_nm, explorer.set.g_nm);
  gcolor(SUM_COLOR);
  gthick(0);
  for (int m = 1; main_maximum_angle(g, m, &theta) && theta * 180 / PI <= half; ++m) {
    for (int side : {-1, 1}) {
      const double deg = side * theta * 180 / PI;
      const float x = float(deg);
      if (missing > 0 && m % missing == 0) {
        const float y = gdy(-5);
        gmove(float(x - gdx(2)), float(y - gdy(2)));
        gdraw(float(x + gdx(2)), float(y + gdy(2)));
        gmove(float(x - gdx(2)), float(y + gdy(2)));
        gdraw(float(x + gdx(2)), float(y - gdy(2)));
        continue;
      }
      const int c =
          std::clamp(int(std::lround(deg * HALF_COLUMNS / half)) + HALF_COLUMNS, 0, COLUMNS - 1);
      const float top = float(std::max(columns[c].exact_hi, columns[c].sum_hi));
      gmove(x, top + gdy(-3));
      gdraw(x, top + gdy(-7));
    }
  }
}

void angle_marker() {
  gcolor(MARKER_COLOR);
  gthick(0);
  glinestyle(int16_t(0xCCCC));
  const float deg = float(theta_degrees());
  gmove(deg, 0);
  gdraw(deg, float(intensity_of_row(PLOT_AREA.y0)));
  glinestyle(-1);
}

}  // namespace

double plot_column_degrees(int16_t screen_x) {
  return column_offset_degrees(screen_x - PLOT_CENTRE_COLUMN);
}

void draw_plot() {
  sample_columns();
  enter_plot();
  gclear(BLACK);
  grid_and_axis();
  angle_marker();
  legend();
  draw_columns();
  mark_minima();
  mark_main_maxima();
  use_screen_layout();
}

fringe_density fringe_density_now() {
  // Four samples a fringe of the fastest factor (the array's sin K v, or the
  // slit's sin u), within a cap: beyond it the envelope is what shows. White
  // light costs 75 wavelengths a sample and is smooth enough with fewer.
  constexpr int MAX_SAMPLES_MONO = 32, MAX_SAMPLES_WHITE = 2;
  const double shortest_nm = white_light() ? white_spectrum[0].nm : wavelength_nm();
  const double widest_nm =
      std::max<double>(explorer.set.b_nm, slits() > 1 ? double(slits()) * explorer.set.g_nm : 0.0);
  return {widest_nm, shortest_nm, white_light() ? MAX_SAMPLES_WHITE : MAX_SAMPLES_MONO};
}

int fringe_samples(double sine_span, const fringe_density& d) {
  const double wanted = std::ceil(4.0 * sine_span * d.widest_nm / d.shortest_nm);
  return int(std::clamp(wanted, 1.0, double(d.cap)));
}

int fringe_samples(double sine_span) { return fringe_samples(sine_span, fringe_density_now()); }
