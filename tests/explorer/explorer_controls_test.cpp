// SPDX-License-Identifier: GPL-2.0-or-later
// The explorer's controls on the headless display: what a click, each key
// and a drag change, where the focus goes and how it shows, controls at
// their limits, and that all drawing stays inside the panels.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include <tarvelin/buttons.h>
#include <tarvelin/runtime.h>
#include "explorer_stage.h"

namespace {

using explorer_controls = ::testing::Test;

// The ring 2 pixels outside each control's rectangle: black all round the
// focused one; at the middle of their left sides, which no other ring
// crosses, the panel's grey for the others.
::testing::AssertionResult focus_on(int16_t focused) {
  for (int16_t c = 0; c < CONTROL_COUNT; ++c) {
    const screen_box b = control_box(c);
    const int mx = (b.x0 + b.x1) / 2, my = (b.y0 + b.y1) / 2;
    const std::vector<std::pair<int, int>> points =
        c == focused ? std::vector<std::pair<int, int>>{{b.x0 - 2, b.y0 - 2}, {b.x1 + 2, b.y1 + 2},
                                                        {mx, b.y0 - 2},       {mx, b.y1 + 2},
                                                        {b.x0 - 2, my},       {b.x1 + 2, my}}
                     : std::vector<std::pair<int, int>>{{b.x0 - 2, my}};
    const uint8_t want = c == focused ? BLACK : BACKGROUND;
    for (const auto& [x, y] : points) {
      ::testing::AssertionResult seen = region_is(x, y, x, y, want);
      if (!seen) return seen << "control " << c;
    }
  }
  return ::testing::AssertionSuccess();
}

// The focused row's name stands in white on black, the others on grey.
bool row_inverted(int16_t row) { return px(9, ROW_TOP + row * ROW_PITCH + 3) == BLACK; }

void shift_tab() { arrow(15); }

TEST_F(explorer_controls, tab_and_shift_tab_visit_the_controls_in_use_both_ways) {
  stage_explorer();
  // The single slit: g and K are not in use and Tab passes them by.
  std::vector<int16_t> forward;
  for (int i = 0; i < CONTROL_COUNT; ++i) {
    forward.push_back(explorer.focus);
    EXPECT_TRUE(focus_on(explorer.focus)) << "focus " << explorer.focus;
    if (explorer.focus != CONTROL_EXIT) {
      EXPECT_TRUE(row_inverted(int16_t(explorer.focus / 2)));
    }
    key(9);
  }
  const std::vector<int16_t> g_and_k = {control_minus(ROW_G), control_plus(ROW_G),
                                        control_minus(ROW_K), control_plus(ROW_K)};
  for (int16_t c : g_and_k) EXPECT_THAT(forward, ::testing::Not(::testing::Contains(c)));
  EXPECT_THAT(forward, ::testing::Contains(CONTROL_EXIT));
  // Shift+Tab walks the same way back.
  explorer_reset_state();
  stage_explorer();
  std::vector<int16_t> backward;
  const int16_t start = explorer.focus;
  do {
    shift_tab();
    backward.push_back(explorer.focus);
  } while (explorer.focus != start && backward.size() < 100);
  std::vector<int16_t> cycle(forward.begin(), forward.end());
  cycle.erase(std::unique(cycle.begin(), cycle.end()), cycle.end());
  std::vector<int16_t> reversed(backward.rbegin(), backward.rend());
  ASSERT_EQ(reversed.size(),
            size_t(std::find(forward.begin() + 1, forward.end(), start) - forward.begin()));
  EXPECT_TRUE(std::equal(reversed.begin(), reversed.end(), forward.begin()));
  // The grating uses all rows.
  click_control(control_plus(ROW_ARRANGEMENT));
  click_control(control_plus(ROW_ARRANGEMENT));
  ASSERT_EQ(explorer.set.arrangement, ARRANGEMENT_GRATING);
  click_control(control_minus(ROW_K));
  EXPECT_EQ(explorer.focus, control_minus(ROW_K));
  EXPECT_EQ(explorer.set.grating_slits, 9);
  // Back at the single slit the focus leaves K, which is no longer in use.
  for (int i = 0; i < 2; ++i) click_control(control_minus(ROW_ARRANGEMENT));
  EXPECT_TRUE(row_applies(explorer.set, int16_t(explorer.focus / 2)));
}

struct key_case {
  const char* name;
  int16_t focus;
  uint8_t code, scan;
  std::function<bool()> expected;
};

TEST_F(explorer_controls, keys_act_on_the_focused_value) {
  const key_case table[] = {
      {"Enter on b -", control_minus(ROW_B), 13, 0, [] { return explorer.set.b_nm == 1900; }},
      {"Enter on b +", control_plus(ROW_B), 13, 0, [] { return explorer.set.b_nm == 2100; }},
      {"+ on lambda -", control_minus(ROW_LAMBDA), '+', 0,
       [] { return explorer.set.lambda_nm == 555; }},
      {"up on N", control_minus(ROW_N), 0, 72, [] { return explorer.set.sources == 20; }},
      {"down on N", control_plus(ROW_N), 0, 80, [] { return explorer.set.sources == 5; }},
      {"PageUp on b", control_minus(ROW_B), 0, 73, [] { return explorer.set.b_nm == 3000; }},
      {"PageDown on L", control_minus(ROW_L), 0, 81, [] { return explorer.set.screen_cm == 10; }},
      {"Home on lambda", control_plus(ROW_LAMBDA), 0, 71,
       [] { return explorer.set.lambda_nm == 380; }},
      {"End on lambda", control_plus(ROW_LAMBDA), 0, 79,
       [] { return explorer.set.lambda_nm == LAMBDA_WHITE; }},
      {"End on the arrangement", control_minus(ROW_ARRANGEMENT), 0, 79,
       [] { return explorer.set.arrangement == ARRANGEMENT_GRATING; }},
      {"right anywhere", control_plus(ROW_B), 0, 77,
       [] { return explorer.set.theta_centi == 1050 && explorer.set.b_nm == 2000; }},
      {"left on EXIT", CONTROL_EXIT, 0, 75,
       [] { return explorer.set.theta_centi == 950 && explorer.running; }},
      {"+ on EXIT", CONTROL_EXIT, '+', 0,
       [] { return explorer.running && explorer.set == explorer_settings{}; }},
      {"Enter on EXIT", CONTROL_EXIT, 13, 0, [] { return !explorer.running; }},
      {"Esc anywhere", control_plus(ROW_N), 27, 0, [] { return !explorer.running; }},
      {"+ on the exposure", control_minus(ROW_EXPOSURE), '+', 0,
       [] { return explorer.set.long_exposure == 1; }},
      {"+ on the range widens nothing at 90", control_minus(ROW_RANGE), '+', 0,
       [] { return explorer.set.range_choice == 0; }},
      {"- on the range narrows it", control_minus(ROW_RANGE), '-', 0,
       [] { return explorer.set.range_choice == 1; }},
  };
  for (const key_case& k : table) {
    SCOPED_TRACE(k.name);
    stage_explorer();
    while (explorer.focus != k.focus) key(9);
    if (k.code == 0)
      arrow(k.scan);
    else
      key(k.code);
    EXPECT_TRUE(k.expected());
    EXPECT_EQ(explorer_poll(), explorer.running);
  }
}

TEST_F(explorer_controls, a_control_at_its_limit_shows_its_sign_grey) {
  stage_explorer();
  // The sign's pixels inside the face, clear of its frame and shading.
  auto sign_colours = [](int16_t c) {
    const screen_box b = control_box(c);
    std::vector<uint8_t> seen;
    for (int y = b.y0 + 2; y <= b.y1 - 3; ++y)
      for (int x = b.x0 + 2; x <= b.x1 - 3; ++x)
        if (px(x, y) == BLACK || px(x, y) == DARKGRAY) seen.push_back(px(x, y));
    return seen;
  };
  auto all_of = [](const std::vector<uint8_t>& v, uint8_t c) {
    return !v.empty() && std::all_of(v.begin(), v.end(), [c](uint8_t p) { return p == c; });
  };
  EXPECT_TRUE(all_of(sign_colours(control_plus(ROW_ARRANGEMENT)), BLACK));
  EXPECT_TRUE(all_of(sign_colours(control_minus(ROW_ARRANGEMENT)), DARKGRAY));
  EXPECT_TRUE(all_of(sign_colours(control_plus(ROW_G)), DARKGRAY)) << "g is not in use";
  while (explorer.focus != control_plus(ROW_N)) key(9);
  arrow(79);  // End
  EXPECT_EQ(explorer.set.sources, N_MAX);
  EXPECT_TRUE(all_of(sign_colours(control_plus(ROW_N)), DARKGRAY));
  EXPECT_TRUE(all_of(sign_colours(control_minus(ROW_N)), BLACK));
  // A click on a control at its limit changes nothing.
  const std::vector<uint8_t> before = screen_copy();
  click_control(control_plus(ROW_N));
  EXPECT_EQ(explorer.set.sources, N_MAX);
  EXPECT_TRUE(pixels_match(before, 0, 0, 639, 479));
}

TEST_F(explorer_controls, a_drag_on_the_plot_and_the_band_moves_the_angle_as_it_goes) {
  stage_explorer();
  const int16_t row = int16_t((PLOT_ONE_ROW + PLOT_ZERO_ROW) / 2);
  pc::headless_post_mouse(PLOT_CENTRE_COLUMN, row, 1);
  explorer_poll();
  EXPECT_EQ(explorer.set.theta_centi, 0);
  // The button stays down: each move is followed before any release.
  for (int16_t dx : {34, 68, -102}) {
    pc::headless_post_mouse(int16_t(PLOT_CENTRE_COLUMN + dx), row, 1);
    explorer_poll();
    EXPECT_NEAR(explorer.set.theta_centi / 100.0,
                plot_column_degrees(int16_t(PLOT_CENTRE_COLUMN + dx)), 0.006);
    EXPECT_NE(explorer.set.theta_centi, 0);
  }
  // Past the plot's edge the angle stays at the edge; after the release a
  // move changes nothing.
  pc::headless_post_mouse(2, row, 1);
  explorer_poll();
  EXPECT_EQ(explorer.set.theta_centi, -9000);
  pc::headless_post_mouse(2, row, 0);
  explorer_poll();
  pc::headless_post_mouse(PLOT_CENTRE_COLUMN, row, 0);
  explorer_poll();
  EXPECT_EQ(explorer.set.theta_centi, -9000);
  // On the band likewise, through the band's own scale.
  const int16_t band_row = int16_t((BAND_AREA.y0 + BAND_AREA.y1) / 2);
  pc::headless_post_mouse(400, band_row, 1);
  explorer_poll();
  pc::headless_post_mouse(450, band_row, 1);
  explorer_poll();
  EXPECT_NEAR(explorer.set.theta_centi / 100.0, band_column_degrees(450), 0.006);
  pc::headless_post_mouse(450, band_row, 0);
  explorer_poll();
}

TEST_F(explorer_controls, the_setting_shown_is_offered_as_link_words) {
  stage_explorer();
  EXPECT_EQ(pc::headless_offered_setting(),
            "anordnung=spalt&b=2&lambda=550&N=10&L=1&theta=10&m=1&belichtung=normal&bereich=90");
  click_control(control_plus(ROW_B));
  EXPECT_EQ(pc::headless_offered_setting().substr(0, 25), "anordnung=spalt&b=2.1&lam");
}

// Every pixel outside the panels must still be the background.
::testing::AssertionResult nothing_outside_the_panels(const std::string& when) {
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      bool inside = false;
      for (const screen_box& b : PANELS) inside |= x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1;
      if (!inside && px(x, y) != BACKGROUND)
        return ::testing::AssertionFailure()
               << when << ": pixel (" << x << ", " << y << ") is " << int(px(x, y)) << "\n"
               << crop(x, y);
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(explorer_controls, nothing_is_drawn_outside_the_panels_at_the_ends_of_every_value) {
  stage_explorer();
  EXPECT_TRUE(nothing_outside_the_panels("at the start"));
  click_control(control_plus(ROW_ARRANGEMENT));
  click_control(control_plus(ROW_ARRANGEMENT));
  for (int16_t row = 0; row < ROW_COUNT; ++row) {
    for (int16_t end : {-1, 1}) {
      while (explorer.focus != control_minus(row)) key(9);
      arrow(end < 0 ? 71 : 79);
      EXPECT_TRUE(nothing_outside_the_panels("row " + std::to_string(row) + " at its end " +
                                             std::to_string(end)));
    }
  }
  click(PLOT_AREA.x0, 200);
  click(PLOT_AREA.x1, 200);
  EXPECT_TRUE(nothing_outside_the_panels("the angle at both ends"));
}

}  // namespace
