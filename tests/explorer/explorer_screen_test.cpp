// SPDX-License-Identifier: GPL-2.0-or-later
// The explorer on the headless display: where the curve's features land on
// the screen, what a click and each key change, and that all drawing stays
// inside the plot and the panels.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "explorer/light_colour.h"
#include "explorer/physics.h"
#include "explorer_stage.h"
#include "platform/runtime.h"
#include "toolkit/interaction/buttons.h"

namespace {

// Accepts either curve, because where the two overlap only the one drawn last can be read from the
// screen.
bool is_curve(uint8_t c) { return c == LIGHT || c == SUM_COLOR; }

// The absolute column of an angle in degrees, as a person would work it out
// from the axis: 0 degrees on column 320, 3.4 columns a degree.
int column_of(double degrees) { return 320 + int(std::lround(degrees * 3.4)); }

double degrees(double radians) { return radians * 180.0 / PI; }

// Rows of the minima's marks below the axis.
constexpr int MARK_TOP = PLOT_ZERO_ROW + 2, MARK_BOTTOM = PLOT_ZERO_ROW + 5;

// Lists the marked columns from left to right. Both end rows of a mark must be lit, so a curve
// pixel touching just one of them does not count.
std::vector<int> mark_columns() {
  std::vector<int> found;
  for (int x = PLOT_AREA.x0; x <= PLOT_AREA.x1; ++x)
    if (px(x, MARK_TOP) == LIGHT && px(x, MARK_BOTTOM) == LIGHT) found.push_back(x);
  return found;
}

using explorer_screen = ::testing::Test;

// Goes down each column to its first curve pixel and keeps the highest row found, with the first
// and last column that reach it.
TEST_F(explorer_screen, the_peak_is_on_the_centre_column_at_full_height) {
  stage_explorer();
  int top = 480, first = -1, last = -1;
  for (int x = PLOT_AREA.x0; x <= PLOT_AREA.x1; ++x) {
    for (int y = PLOT_AREA.y0; y <= PLOT_ZERO_ROW; ++y) {
      if (!is_curve(px(x, y))) continue;
      // Rows count downwards, so a smaller y is higher. A new highest row starts the span again;
      // an equal one only extends it to the right.
      if (y < top) {
        top = y;
        first = last = x;
      } else if (y == top) {
        last = x;
      }
      break;
    }
  }
  // A flat top is allowed if it is symmetric: columns 317 to 323 add up to 640, twice the centre
  // column.
  EXPECT_EQ(first + last, 2 * 320) << "top row " << top << " from " << first << " to " << last;
  EXPECT_LE(last - first, 6);
  EXPECT_NEAR(top, PLOT_ONE_ROW, 1);
}

TEST_F(explorer_screen, the_minima_for_b_4_lambda_are_marked_and_met_on_their_columns) {
  stage_explorer();
  // The angles below hold only for this ratio of slit width to wavelength, so the test stops here
  // if the start values differ.
  ASSERT_EQ(slit_b_lambdas(), 4.0);
  // sin theta = m / 4: 14.4775, 30 and 48.5904 degrees, on both sides.
  const int first = column_of(degrees(std::asin(0.25)));
  // 14.4775 degrees times 3.4 is 49.2, rounded to 49, and 320 + 49 = 369.
  ASSERT_EQ(first, 369);
  // Ascending, as mark_columns returns them: 155, 218, 271, 369, 422 and 485. Comparing the whole
  // list also rules out extra marks, such as one for m = 4, where the sine is 1 and the angle 90
  // degrees.
  const std::vector<int> expected = {
      column_of(-degrees(std::asin(0.75))), column_of(-30), 640 - first, first, column_of(30),
      column_of(degrees(std::asin(0.75)))};
  EXPECT_EQ(mark_columns(), expected);
  // The curve itself comes down to the axis there and nowhere in between.
  std::vector<int> on_axis;
  // The range holds the first minimum at 369 but neither the central peak at 320 nor the second
  // minimum at 422.
  for (int x = 330; x <= 400; ++x)
    if (is_curve(px(x, PLOT_ZERO_ROW))) on_axis.push_back(x);
  ASSERT_FALSE(on_axis.empty());
  // The curve is several pixels wide on the axis, so the middle of the stretch is compared with
  // the column, not either end.
  EXPECT_NEAR((on_axis.front() + on_axis.back()) / 2.0, first, 1.0)
      << "on the axis from " << on_axis.front() << " to " << on_axis.back();
  EXPECT_LE(on_axis.back() - on_axis.front(), 8);
}

TEST_F(explorer_screen, a_click_on_plus_widens_the_slit_and_redraws_the_curve) {
  stage_explorer();
  // The top 24 rows, copied before the click and compared after it, show that redrawing the curve
  // leaves them alone.
  const std::vector<uint8_t> title(pc::adapter_screen(), pc::adapter_screen() + 24 * 640);
  const int old_first = column_of(degrees(std::asin(1 / 4.0)));
  click_control(CONTROL_B_PLUS);
  EXPECT_EQ(explorer.b_halves, 9);
  // With b at 4.5 wavelengths the first minimum moves inwards: asin(1 / 4.5) is 12.84 degrees,
  // which gives column 364 instead of 369.
  const int new_first = column_of(degrees(std::asin(1 / 4.5)));
  ASSERT_NE(new_first, old_first);
  const std::vector<int> marks = mark_columns();
  EXPECT_THAT(marks, ::testing::Contains(new_first));
  EXPECT_THAT(marks, ::testing::Not(::testing::Contains(old_first)));
  // The curve rose off the axis where the old minimum was.
  EXPECT_FALSE(is_curve(px(old_first, PLOT_ZERO_ROW)));
  EXPECT_TRUE(std::equal(title.begin(), title.end(), pc::adapter_screen()));
  // At the lower end "-" does nothing more.
  for (int i = 0; i < 20; ++i) click_control(CONTROL_B_MINUS);
  EXPECT_EQ(explorer.b_halves, B_MIN_HALVES);
}

// The ring 2 pixels outside each control's rectangle: black for the focused
// one, the panel's grey for the others.
::testing::AssertionResult focus_on(int16_t focused) {
  // All controls are examined, not just the focused one, so a ring left behind when the focus
  // moved on is found too.
  for (int16_t c = 0; c < CONTROL_COUNT; ++c) {
    const screen_box b = control_box(c);
    // Three corners and the middle of the bottom side stand for the whole ring.
    const int points[4][2] = {{b.x0 - 2, b.y0 - 2},
                              {b.x1 + 2, b.y0 - 2},
                              {b.x0 - 2, b.y1 + 2},
                              {(b.x0 + b.x1) / 2, b.y1 + 2}};
    for (const auto& p : points) {
      const uint8_t want = c == focused ? BLACK : BACKGROUND;
      if (px(p[0], p[1]) != want)
        return ::testing::AssertionFailure()
               << "control " << c << " at (" << p[0] << ", " << p[1] << "): " << crop(p[0], p[1]);
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(explorer_screen, tab_visits_every_control_in_turn_and_marks_it) {
  stage_explorer();
  // One round more than there are controls, so that the step from the last control back to the
  // first is checked as well.
  for (int16_t i = 0; i <= CONTROL_COUNT; ++i) {
    const int16_t c = int16_t(i % CONTROL_COUNT);
    EXPECT_EQ(explorer.focus, c);
    EXPECT_TRUE(focus_on(c)) << "after " << i << " tabs";
    key(9);
  }
  // A click moves the focus to the control clicked.
  click_control(CONTROL_LAMBDA_PLUS);
  EXPECT_EQ(explorer.focus, CONTROL_LAMBDA_PLUS);
  EXPECT_TRUE(focus_on(CONTROL_LAMBDA_PLUS));
}

struct key_case {
  const char* name;
  // Also the number of Tabs needed, since the focus starts at 0 and Tab goes up by one.
  int16_t focus;  // reached with Tab from the start
  // A code of 0 means that the scan code is sent through arrow() instead.
  uint8_t code, scan;
  std::function<bool()> expected;
};

TEST_F(explorer_screen, enter_plus_minus_and_the_arrows_act_on_the_focused_control) {
  // The expected values are one step from the start: b 8 halves, lambda 550 nm, theta 100 tenths.
  // Enter does what the focused button says, while plus, minus, up and down change its value in
  // their own direction, whichever of the two buttons has the focus. Left and right turn the angle
  // from any control.
  const key_case table[] = {
      {"Enter on b -", CONTROL_B_MINUS, 13, 0, [] { return explorer.b_halves == 7; }},
      {"Enter on b +", CONTROL_B_PLUS, 13, 0, [] { return explorer.b_halves == 9; }},
      {"Enter on lambda -", CONTROL_LAMBDA_MINUS, 13, 0, [] { return explorer.lambda_nm == 540; }},
      {"Enter on lambda +", CONTROL_LAMBDA_PLUS, 13, 0, [] { return explorer.lambda_nm == 560; }},
      {"Enter on N -", CONTROL_N_MINUS, 13, 0, [] { return source_count() == 5; }},
      {"Enter on N +", CONTROL_N_PLUS, 13, 0, [] { return source_count() == 20; }},
      {"Enter on theta -", CONTROL_THETA_MINUS, 13, 0, [] { return explorer.theta_tenths == 95; }},
      {"Enter on theta +", CONTROL_THETA_PLUS, 13, 0, [] { return explorer.theta_tenths == 105; }},
      {"Enter on EXIT", CONTROL_EXIT, 13, 0, [] { return !explorer.running; }},
      {"+ on N -", CONTROL_N_MINUS, '+', 0, [] { return source_count() == 20; }},
      {"- on N +", CONTROL_N_PLUS, '-', 0, [] { return source_count() == 5; }},
      {"up on lambda", CONTROL_LAMBDA_MINUS, 0, 72, [] { return explorer.lambda_nm == 560; }},
      {"down on lambda", CONTROL_LAMBDA_PLUS, 0, 80, [] { return explorer.lambda_nm == 540; }},
      {"right on b", CONTROL_B_PLUS, 0, 77,
       [] { return explorer.theta_tenths == 105 && explorer.b_halves == 8; }},
      {"left on EXIT", CONTROL_EXIT, 0, 75,
       [] { return explorer.theta_tenths == 95 && explorer.running; }},
      {"+ on EXIT", CONTROL_EXIT, '+', 0,
       [] { return explorer.running && explorer.b_halves == 8 && explorer.lambda_nm == 550; }},
      {"Esc anywhere", CONTROL_N_PLUS, 27, 0, [] { return !explorer.running; }},
  };
  for (const key_case& k : table) {
    SCOPED_TRACE(k.name);
    // Staged anew for each row, because the expected values and the count of Tabs both start from
    // the initial state, and some rows end the explorer.
    stage_explorer();
    for (int16_t i = 0; i < k.focus; ++i) key(9);
    ASSERT_EQ(explorer.focus, k.focus);
    if (k.code == 0)
      arrow(k.scan);
    else
      key(k.code);
    EXPECT_TRUE(k.expected());
    // The poll's result must agree with the running flag, also after Esc and after Enter on EXIT.
    EXPECT_EQ(explorer_poll(), explorer.running);
  }
}

TEST_F(explorer_screen, a_click_on_the_plot_chooses_the_angle_of_its_column) {
  stage_explorer();
  // At -15 degrees the offset is exactly 51 columns, giving column 269, so the angle read back can
  // be compared without a tolerance.
  const int x = column_of(-15);
  click(int16_t(x), 100);
  EXPECT_EQ(explorer.theta_tenths, -150);
  // The dotted marker stands on that column, clear of the old one.
  EXPECT_GT(count_color(x, PLOT_ONE_ROW + 5, x, PLOT_ZERO_ROW - 60, MARKER_COLOR), 20);
  // The start angle of 10 degrees had its marker on column 354; a pixel left there would mean the
  // old marker was not erased.
  EXPECT_EQ(
      count_color(column_of(10), PLOT_ONE_ROW + 5, column_of(10), PLOT_ZERO_ROW - 60, MARKER_COLOR),
      0);
}

TEST_F(explorer_screen, the_curves_are_drawn_in_the_wavelengths_colour) {
  stage_explorer();
  // Thirty steps of 10 nm from 550 would reach 850, so the last clicks fall on the upper limit.
  for (int i = 0; i < 30; ++i) click_control(CONTROL_LAMBDA_PLUS);
  EXPECT_EQ(explorer.lambda_nm, LAMBDA_MAX_NM);
  const rgb6 c = wavelength_rgb6(LAMBDA_MAX_NM);
  // Stretches 6 bits to 8 by repeating the top two bits at the bottom: 63 becomes 252 + 3 = 255,
  // 32 becomes 130 and 0 stays 0.
  auto widen = [](uint8_t v) { return uint32_t(v << 2 | v >> 4); };
  EXPECT_EQ(pc::adapter_palette_rgb[LIGHT], widen(c.r) << 16 | widen(c.g) << 8 | widen(c.b));
  // The palette entry colours the curve only if its pixels still carry this index, hence the
  // count.
  EXPECT_GT(count_color(PLOT_AREA.x0, PLOT_AREA.y0, PLOT_AREA.x1, PLOT_AREA.y1, LIGHT), 600);
  // No other entry moved.
  EXPECT_EQ(pc::adapter_palette_rgb[LIGHTGRAY], 0xAAAAAAu);
  EXPECT_EQ(pc::adapter_palette_rgb[WHITE], 0xFFFFFFu);
}

// Every pixel outside the panels must still be the background.
::testing::AssertionResult nothing_outside_the_panels(const std::string& when) {
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      bool inside = false;
      // The boxes include their last row and column, so both ends are compared with equality.
      for (const screen_box& b : PANELS) inside |= x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1;
      if (!inside && px(x, y) != BACKGROUND)
        return ::testing::AssertionFailure()
               << when << ": pixel (" << x << ", " << y << ") is " << int(px(x, y)) << "\n"
               << crop(x, y);
    }
  }
  return ::testing::AssertionSuccess();
}

// The plot and the phasor picture draw in their own areas only: what lies
// between them and their panel's edge stays as it was after the start.
::testing::AssertionResult frames_unchanged(const std::vector<uint8_t>& start,
                                            const std::string& when) {
  for (const screen_box& area : {PLOT_AREA, PHASOR_AREA}) {
    // The panel is picked by the area's left edge, which works only while the two areas start on
    // different columns.
    const screen_box panel = area.x0 == PLOT_AREA.x0 ? PLOT_PANEL : PHASOR_PANEL;
    for (int y = panel.y0; y <= panel.y1; ++y) {
      for (int x = panel.x0; x <= panel.x1; ++x) {
        const bool in_area = x >= area.x0 && x <= area.x1 && y >= area.y0 && y <= area.y1;
        // The rows below the phasor picture are skipped because they hold text. The one row
        // directly under the picture is still compared.
        const bool in_text = area.x0 == PHASOR_AREA.x0 && y > PHASOR_AREA.y1 + 1;
        if (in_area || in_text) continue;
        if (px(x, y) != start[size_t(y) * 640 + size_t(x)])
          return ::testing::AssertionFailure()
                 << when << ": pixel (" << x << ", " << y << ") changed\n"
                 << crop(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(explorer_screen, nothing_is_drawn_outside_the_plot_and_the_panels) {
  stage_explorer();
  // Every later check compares with this one copy, so a stray pixel stays visible in all checks
  // after the step that drew it, unless it is painted over.
  const std::vector<uint8_t> start(pc::adapter_screen(), pc::adapter_screen() + 640 * 480);
  EXPECT_TRUE(nothing_outside_the_panels("at the start"));
  auto check = [&](const std::string& when) {
    EXPECT_TRUE(nothing_outside_the_panels(when));
    EXPECT_TRUE(frames_unchanged(start, when));
  };
  for (int16_t n = 0; n < SOURCE_CHOICES; ++n) {
    click_control(CONTROL_N_PLUS);
    check("N = " + std::to_string(source_count()));
  }
  // A click adds half a wavelength. From 8 halves, b = 20 takes 32 clicks; the rest try to go past
  // the limit.
  for (int i = 0; i < 40; ++i) click_control(CONTROL_B_PLUS);
  check("b = 20");
  click(PLOT_AREA.x0, 200);
  check("theta = -90 at b = 20");
  // At b = 1 the first minimum has a sine of 1, so it falls at 90 degrees, on the very edge of the
  // plot.
  for (int i = 0; i < 40; ++i) click_control(CONTROL_B_MINUS);
  check("b = 1 at -90");
  // The bottom right corner is the last pixel that belongs to the plot, so this also tests that
  // its edges count as inside.
  click(PLOT_AREA.x1, PLOT_AREA.y1);
  check("theta = 90 at b = 1");
  for (int i = 0; i < 10; ++i) click_control(CONTROL_N_MINUS);
  check("N = 1 at 90");
  for (int i = 0; i < 40; ++i) click_control(CONTROL_LAMBDA_MINUS);
  check("lambda = 380");
  // Each press would add 5 tenths of a degree; at the limit the angle must stay put and the redraw
  // must keep inside the plot.
  for (int i = 0; i < 3; ++i) arrow(77);
  check("arrows at the end of the angle");
  EXPECT_EQ(explorer.theta_tenths, THETA_LIMIT_TENTHS);
}

}  // namespace
