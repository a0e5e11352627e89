// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>

#include <cmath>

#include <tarvelin/adapter.h>
#include "graphics/pixel_window.h"
#include "support/test_support.h"

namespace {

constexpr int CX = 320, CY = 240, R = 60;

// Whether the arc of radius R around (CX, CY) passes near the given angle.
bool lit_at(int degrees) {
  const double a = degrees * M_PI / 180.0;
  const int x = CX + int(std::lround(R * std::cos(a)));
  const int y = CY - int(std::lround(R * std::sin(a)));
  return count_color(x - 1, y - 1, x + 1, y + 1, 5) > 0;
}

TEST_F(graphics_on, arc_angles_are_brought_into_range) {
  const struct {
    int16_t start, end;
    std::initializer_list<int> lit, dark;
  } cases[] = {
      {-400, -300, {320, 340, 0, 30, 60}, {300, 90, 180, 270}},  // 320 .. 60
      {360, 720, {0, 90, 180, 270, 135}, {}},                    // 0 .. 360
      {0, 360, {0, 90, 180, 270, 315}, {}},
      {-83, 83, {277, 300, 0, 45, 83}, {100, 180, 260}},  // the right side only
      {-45, 45, {315, 0, 45}, {60, 90, 180, 270, 300}},
      {90, 180, {90, 135, 180}, {0, 270, 45, 225}},
      {0, 730, {0, 5}, {20, 90, 180, 270}},  // 0 .. 10, not a full circle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " .. " << c.end);
    start_graphics();
    world_is_screen();
    gcolor(5);
    garc(CX, CY, c.start, c.end, R);
    for (int a : c.lit) EXPECT_TRUE(lit_at(a)) << a << " degrees\n" << crop(CX, CY - R);
    for (int a : c.dark) EXPECT_FALSE(lit_at(a)) << a << " degrees";
  }
}

// 2.5 world units at 5.8 pixels a unit are 14.5 pixels: the radius is 14 both
// ways, however the window stretches y.
TEST_F(graphics_on, arc_radius_is_truncated_and_its_sign_ignored) {
  for (float radius : {2.5f, -2.5f}) {
    SCOPED_TRACE(radius);
    start_graphics();
    gviewport(100, 100, 158, 300);
    gwindow(0.0f, 10.0f, 0.0f, 10.0f);  // 5.8 pixels a unit in x, 20 in y
    gcolor(5);
    gmove(1.0f, 1.0f);
    garc(5.0f, 5.0f, 0, 360, radius);  // centre on screen (129, 200)
    EXPECT_EQ(px(129 + 14, 200), 5);
    EXPECT_EQ(px(129 + 15, 200), 0);
    EXPECT_EQ(px(129 - 14, 200), 5);
    EXPECT_EQ(px(129, 200 - 14), 5);
    EXPECT_EQ(px(129, 200 - 15), 0);
    EXPECT_EQ(px(129, 200 + 14), 5);
    EXPECT_EQ(gstate.cur_x, 1.0f);  // garc leaves the current point alone
  }
}

}  // namespace
