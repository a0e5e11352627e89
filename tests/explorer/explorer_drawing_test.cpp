// SPDX-License-Identifier: GPL-2.0-or-later
// The explorer's pictures on the headless display: where the plot's curves
// and marks land, what the screen band shows in one colour and in white
// light, and that the phasor chain stays readable far out in the pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "explorer_stage.h"
#include "light_colour.h"
#include "physics.h"

namespace {

using explorer_drawing = ::testing::Test;

bool is_curve(uint8_t c) { return c == LIGHT || c == SUM_COLOR; }

// Everything a setting changes drawn anew for the settings given.
void show(const explorer_settings& s) {
  explorer.set = s;
  draw_values();
}

double degrees(double radians) { return radians * 180 / PI; }

// The plot's or the band's absolute column closest to an angle.
template <typename F>
int column_of(F column_degrees, int x0, int x1, double deg) {
  int best = x0;
  for (int x = x0; x <= x1; ++x)
    if (std::fabs(column_degrees(int16_t(x)) - deg) <
        std::fabs(column_degrees(int16_t(best)) - deg))
      best = x;
  return best;
}
int plot_column(double deg) {
  return column_of(plot_column_degrees, PLOT_AREA.x0, PLOT_AREA.x1, deg);
}
int band_column(double deg) {
  return column_of(band_column_degrees, BAND_AREA.x0, BAND_AREA.x1, deg);
}

// The highest row of the curves in a plot column, below the legend (past the
// area if none), or of the exact curve alone.
int curve_top(int x, bool exact_only = false) {
  for (int y = PLOT_ONE_ROW - 2; y <= PLOT_AREA.y1; ++y)
    if (exact_only ? px(x, y) == LIGHT : is_curve(px(x, y))) return y;
  return PLOT_AREA.y1 + 1;
}

// The linear sRGB a band column shows, averaged over its rows, through the
// palette the light's registers hold.
struct colour {
  double r, g, b;
  double luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};
colour band_colour(int x) {
  light_palette p;
  make_light_palette(white_light() ? WHITE_LIGHT : explorer.set.lambda_nm, &p);
  colour sum = {0, 0, 0};
  for (int y = BAND_AREA.y0; y <= BAND_AREA.y1; ++y) {
    const uint8_t reg = px(x, y);
    for (int i = 0; i < LIGHT_REGISTER_COUNT; ++i) {
      if (light_registers[i] != reg) continue;
      sum.r += p.linear[i][0];
      sum.g += p.linear[i][1];
      sum.b += p.linear[i][2];
    }
  }
  const double rows = BAND_AREA.y1 - BAND_AREA.y0 + 1;
  return {sum.r / rows, sum.g / rows, sum.b / rows};
}

explorer_settings slit_of(int32_t b_nm) {
  explorer_settings s;
  s.arrangement = ARRANGEMENT_SLIT;
  s.b_nm = b_nm;
  s.lambda_nm = 550;
  return s;
}

explorer_settings grating_of(int32_t b_nm, int32_t g_nm, int16_t k) {
  explorer_settings s = slit_of(b_nm);
  s.arrangement = ARRANGEMENT_GRATING;
  s.g_nm = g_nm;
  s.grating_slits = k;
  return s;
}

// What the redraw keeps from one to the next for an angle range (the
// columns' device x, the edges' sines) follows a change of the range: the
// slit's first minimum stays on its column through every change.
TEST_F(explorer_drawing, the_first_minimum_stays_on_its_column_through_changes_of_range) {
  stage_explorer();
  explorer_settings s = slit_of(4000);  // the first minimum at 7.9 degrees
  double theta = 0;
  ASSERT_TRUE(minimum_angle(4000 / 550.0, 1, &theta));
  for (const int16_t range : {0, 1, 2, 1, 0}) {
    SCOPED_TRACE(PLOT_RANGES[range].half_degrees);
    s.range_choice = range;
    show(s);
    const int x = plot_column(degrees(theta));
    EXPECT_GE(curve_top(x), PLOT_ZERO_ROW - 2) << crop(x, PLOT_ZERO_ROW);
    EXPECT_LT(curve_top(x - 12), curve_top(x));
    EXPECT_LT(curve_top(x + 12), curve_top(x));
  }
}

TEST_F(explorer_drawing, the_peak_stands_on_the_centre_column_at_full_height) {
  stage_explorer();
  show(slit_of(2000));
  EXPECT_EQ(curve_top(PLOT_CENTRE_COLUMN), PLOT_ONE_ROW - 1)
      << crop(PLOT_CENTRE_COLUMN, PLOT_ONE_ROW);
  // The thick exact curve around the thin sum, which is 1 there too.
  EXPECT_EQ(px(PLOT_CENTRE_COLUMN, PLOT_ONE_ROW - 1), LIGHT);
  EXPECT_EQ(px(PLOT_CENTRE_COLUMN, PLOT_ONE_ROW), SUM_COLOR);
  EXPECT_EQ(px(PLOT_CENTRE_COLUMN, PLOT_ONE_ROW + 1), LIGHT);
}

TEST_F(explorer_drawing, the_curves_lie_over_the_grid_and_the_axis_and_stay_inside_the_plot) {
  stage_explorer();
  show(slit_of(20000));
  // Far out the intensity is nought: the thick exact curve, flat, widens up
  // and down around the thin sum on the axis' row.
  const int x = PLOT_AREA.x0 + 30;
  EXPECT_EQ(px(x, PLOT_ZERO_ROW - 1), LIGHT) << crop(x, PLOT_ZERO_ROW);
  EXPECT_EQ(px(x, PLOT_ZERO_ROW), SUM_COLOR);
  EXPECT_EQ(px(x, PLOT_ZERO_ROW + 1), LIGHT);
  EXPECT_FALSE(is_curve(px(x, PLOT_ZERO_ROW - 2)));
  EXPECT_FALSE(is_curve(px(x, PLOT_ZERO_ROW + 2)));
  // What lies beside the strokes stays: the dotted line at I = 1/2 and the
  // axis between the curves' rows and the plot's edge.
  const int half_row = (PLOT_ZERO_ROW + PLOT_ONE_ROW) / 2;
  EXPECT_GT(count_color(PLOT_AREA.x0, half_row, PLOT_AREA.x0 + 99, half_row, DARKGRAY), 10)
      << crop(PLOT_AREA.x0 + 50, half_row);
  // The outermost strokes are cut at the plot's sides.
  for (int edge : {PLOT_AREA.x0 - 1, PLOT_AREA.x1 + 1})
    EXPECT_EQ(px(edge, PLOT_ZERO_ROW), px(edge, PLOT_ZERO_ROW - 40)) << crop(edge, PLOT_ZERO_ROW);
}

TEST_F(explorer_drawing, the_curves_come_down_to_the_axis_at_the_slit_minima_and_are_marked) {
  stage_explorer();
  show(slit_of(2000));
  // Past the second minimum the side maxima stand too low to tell apart.
  for (int m = 1; m <= 2; ++m) {
    double theta = 0;
    ASSERT_TRUE(minimum_angle(2000 / 550.0, m, &theta));
    for (int side : {-1, 1}) {
      const int x = plot_column(side * degrees(theta));
      SCOPED_TRACE(x);
      EXPECT_GE(curve_top(x), PLOT_ZERO_ROW - 2) << crop(x, PLOT_ZERO_ROW);
      // Higher on both sides of it.
      EXPECT_LT(curve_top(x - 12), curve_top(x));
      EXPECT_LT(curve_top(x + 12), curve_top(x));
      // The mark below the axis.
      EXPECT_EQ(px(x, PLOT_ZERO_ROW + 3), LIGHT) << crop(x, PLOT_ZERO_ROW + 3);
    }
  }
}

TEST_F(explorer_drawing, a_gratings_unresolved_fringes_fill_their_envelope) {
  stage_explorer();
  show(grating_of(20000, 100000, 50));
  // Beside the centre the main maxima lie 0,3 degrees apart, closer than a
  // column: each column reaches from the axis to near the slit's envelope.
  for (double deg : {0.6, 1.1, -1.3}) {
    const int x = plot_column(deg);
    const double envelope = slit_intensity(slit_u(20000 / 550.0, deg * PI / 180));
    const int envelope_row =
        PLOT_ZERO_ROW - int(std::lround(envelope * (PLOT_ZERO_ROW - PLOT_ONE_ROW)));
    SCOPED_TRACE(deg);
    EXPECT_LE(curve_top(x), envelope_row + 8);
    for (int y = curve_top(x); y <= PLOT_ZERO_ROW; ++y)
      ASSERT_TRUE(is_curve(px(x, y))) << "row " << y << ": " << crop(x, y);
  }
}

TEST_F(explorer_drawing, main_maxima_are_ticked_above_their_peaks_and_a_missing_order_is_crossed) {
  stage_explorer();
  explorer_settings s = slit_of(2000);
  s.arrangement = ARRANGEMENT_DOUBLE_SLIT;
  s.g_nm = 6000;  // every third order falls on a slit minimum
  show(s);
  for (int m = 1; m <= 2; ++m) {
    double theta = 0;
    ASSERT_TRUE(main_maximum_angle(6000 / 550.0, m, &theta));
    const int x = plot_column(degrees(theta));
    const int top = curve_top(x, true);
    EXPECT_LT(top, PLOT_ZERO_ROW - 20);
    EXPECT_GT(count_color(x, top - 9, x, top - 3, SUM_COLOR), 2) << crop(x, top - 6);
  }
  double theta = 0;
  ASSERT_TRUE(main_maximum_angle(6000 / 550.0, 3, &theta));
  const int x = plot_column(degrees(theta));
  const int y = PLOT_ZERO_ROW - 5;  // the cross' centre
  for (int d : {-2, 2}) {
    EXPECT_EQ(px(x + d, y - 2), SUM_COLOR) << crop(x, y);
    EXPECT_EQ(px(x + d, y + 2), SUM_COLOR) << crop(x, y);
  }
  EXPECT_EQ(px(x, y), SUM_COLOR);
  EXPECT_EQ(px(x, y - 2), BLACK) << crop(x, y);
}

TEST_F(explorer_drawing, the_band_lines_up_with_the_plot_for_small_ranges) {
  stage_explorer();
  struct range_case {
    int16_t choice;
    double edge_degrees;  // of the band's end columns
  };
  for (const range_case& r : {range_case{0, 70}, range_case{4, 5}, range_case{5, 2}}) {
    explorer.set.range_choice = r.choice;
    SCOPED_TRACE(r.edge_degrees);
    EXPECT_NEAR(band_column_degrees(BAND_AREA.x1), r.edge_degrees, 1e-9);
    EXPECT_NEAR(band_column_degrees(BAND_AREA.x0), -r.edge_degrees, 1e-9);
    EXPECT_EQ(band_column_degrees(PLOT_CENTRE_COLUMN), 0);
    if (r.edge_degrees > 5) continue;
    const double column = plot_column_degrees(PLOT_CENTRE_COLUMN + 1);
    for (int16_t x = BAND_AREA.x0; x <= BAND_AREA.x1; ++x)
      ASSERT_NEAR(band_column_degrees(x), plot_column_degrees(x), 0.5 * column) << x;
  }
}

TEST_F(explorer_drawing, the_band_is_brightest_in_the_centre_and_black_at_the_slit_minima) {
  stage_explorer();
  show(slit_of(2000));
  int brightest = BAND_AREA.x0;
  for (int x = BAND_AREA.x0; x <= BAND_AREA.x1; ++x)
    if (band_colour(x).luminance() > band_colour(brightest).luminance()) brightest = x;
  EXPECT_NEAR(brightest, PLOT_CENTRE_COLUMN, 1);
  for (int m = 1; m <= 2; ++m) {
    double theta = 0;
    ASSERT_TRUE(minimum_angle(2000 / 550.0, m, &theta));
    for (int side : {-1, 1}) {
      const int x = band_column(side * degrees(theta));
      EXPECT_TRUE(region_is(x, BAND_AREA.y0, x, BAND_AREA.y1, BLACK)) << "order " << m;
    }
  }
}

TEST_F(explorer_drawing, long_exposure_lifts_the_first_side_maximum) {
  stage_explorer();
  explorer_settings s = slit_of(2000);
  double theta = 0;
  ASSERT_TRUE(side_maximum_angle(2000 / 550.0, 1, &theta));
  show(s);
  const int x = band_column(degrees(theta));
  const double normal = band_colour(x).luminance();
  s.long_exposure = 1;
  show(s);
  const double lifted = band_colour(x).luminance();
  EXPECT_GT(normal, 0);
  EXPECT_GT(lifted, 5 * normal);
  // The centre cannot get brighter than the full colour.
  EXPECT_NEAR(band_colour(PLOT_CENTRE_COLUMN).luminance(),
              band_colour(PLOT_CENTRE_COLUMN + 1).luminance(), 0.05);
}

TEST_F(explorer_drawing, white_light_spreads_a_gratings_first_order_violet_inside_red_outside) {
  stage_explorer();
  explorer_settings s = grating_of(1000, 5000, 20);
  s.lambda_nm = LAMBDA_WHITE;
  s.range_choice = 2;  // 20 degrees
  show(s);
  // The first order from 380 to 750 nm: sin theta = lambda / g.
  const int from = band_column(degrees(std::asin(380 / 5000.0)));
  const int to = band_column(degrees(std::asin(750 / 5000.0)));
  ASSERT_LT(from + 20, to);
  int bluest = from, reddest = from;
  std::set<uint8_t> registers;
  auto share = [](const colour& c, double part) { return part / (c.r + c.g + c.b + 1e-12); };
  for (int x = from; x <= to; ++x) {
    const colour c = band_colour(x);
    if (share(c, c.b) > share(band_colour(bluest), band_colour(bluest).b)) bluest = x;
    if (share(c, c.r) > share(band_colour(reddest), band_colour(reddest).r)) reddest = x;
    for (int y = BAND_AREA.y0; y <= BAND_AREA.y1; ++y) registers.insert(px(x, y));
  }
  EXPECT_LT(bluest, reddest);
  EXPECT_GT(registers.size(), 6u);
}

TEST_F(explorer_drawing, the_phasor_chain_stays_wide_far_out_in_the_pattern) {
  stage_explorer();
  for (int16_t n : {10, 200}) {
    explorer_settings s = slit_of(50000);
    s.sources = n;
    s.theta_centi = 3000;
    show(s);
    int left = PHASOR_AREA.x1, right = PHASOR_AREA.x0;
    for (int y = PHASOR_AREA.y0; y <= PHASOR_AREA.y1; ++y)
      for (int x = PHASOR_AREA.x0; x <= PHASOR_AREA.x1; ++x)
        if (px(x, y) == LIGHT) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    EXPECT_GT(right - left, 40) << "N = " << n;
  }
}

}  // namespace

// A picture whose rows repeat is packed from its first period of rows; the
// rows below must come out as those above, black groups and the last, part
// filled group included, at a box that starts inside a byte.
TEST_F(explorer_drawing, a_pixel_picture_repeats_its_period_of_rows_down_the_box) {
  stage_explorer();
  use_screen_layout();
  constexpr int WIDTH = 21, HEIGHT = 7, PERIOD = 3;
  const screen_box box = {101, 50, int16_t(101 + WIDTH - 1), int16_t(50 + HEIGHT - 1)};
  uint8_t pixels[PERIOD][WIDTH] = {};
  for (int y = 0; y < PERIOD; ++y)
    for (int x = 0; x < WIDTH; ++x)
      if (x >= 8 && x < 16 ? y == 1 : (x + y) % 3 == 0)
        pixels[y][x] = uint8_t(1 + (x + 5 * y) % 15);
  static uint8_t image[4 + HEIGHT * 4 * ((WIDTH + 7) / 8)];
  put_pixel_picture(box, &pixels[0][0], PERIOD, image);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = 0; x < WIDTH; ++x)
      EXPECT_EQ(px(box.x0 + x, box.y0 + y), pixels[y % PERIOD][x]) << x << "," << y;
}
