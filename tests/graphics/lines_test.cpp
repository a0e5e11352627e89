// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>

#include <tarvelin/adapter.h>
#include "graphics/pixel_window.h"
#include "support/test_support.h"

namespace {

// World pixels, y downwards, on a black screen; 5 and 10 differ in every bit.
class lines : public graphics_on {
 protected:
  void SetUp() override {
    graphics_on::SetUp();
    world_is_screen();
    gcolor(5);
    gfillcolor(10);
  }
};

TEST_F(lines, unshaded_gdraw_draws_one_line_from_the_adapter_position) {
  gmove(10, 10);
  gdraw(20, 10);
  EXPECT_TRUE(region_is(10, 10, 20, 10, 5));
  EXPECT_EQ(count_color(0, 0, 100, 100, 5), 11);
  EXPECT_EQ(count_color(0, 0, 100, 100, 10), 0);
  EXPECT_EQ(pc::getx(), 20);
  EXPECT_EQ(pc::gety(), 10);
  EXPECT_EQ(gstate.cur_x, 20.0f);
}

// The polyline (100, 100) (200, 50) (300, 100) over the axis y = 150, in a
// y-downwards window: the area between them is filled, the line lies on top.
TEST_F(lines, shading_to_a_horizontal_line_fills_under_the_polyline) {
  gshadey(150);
  gmove(100, 100);
  gdraw(200, 50);
  gdraw(300, 100);
  gshadeoff();
  EXPECT_EQ(px(200, 50), 5);    // the polyline's apex
  EXPECT_EQ(px(150, 75), 5);    // on the first segment
  EXPECT_EQ(px(200, 100), 10);  // inside
  EXPECT_EQ(px(120, 140), 10);
  EXPECT_EQ(px(250, 150), 10);  // the axis row is the polygon's edge, in fill colour
  EXPECT_EQ(px(200, 45), 0);    // above the polyline
  EXPECT_EQ(px(120, 80), 0);
  EXPECT_EQ(px(200, 151), 0);  // beyond the axis
  EXPECT_EQ(px(99, 120), 0);   // beside the first point
  EXPECT_EQ(px(301, 120), 0);
}

// The same with y upwards and the axis at world y = 0, as the lesson draws.
TEST_F(lines, shading_to_the_x_axis_of_an_upward_window) {
  gwindow(0.0f, 639.0f, -100.0f, 379.0f);  // world y 0 is row 379
  gshadey(0);
  gmove(100, 50);
  gdraw(200, 150);
  gdraw(300, -50);  // crosses the axis
  EXPECT_EQ(px(200, 229), 5);
  EXPECT_EQ(px(200, 300), 10);  // between the apex and the axis
  EXPECT_EQ(px(290, 395), 10);  // under the axis where the line went below it
  EXPECT_EQ(px(290, 415), 0);   // and under that line
  EXPECT_EQ(px(200, 200), 0);   // above the polyline
  EXPECT_EQ(px(150, 440), 0);   // under the axis where the line is above it
}

TEST_F(lines, shading_to_a_vertical_line_fills_beside_the_segment) {
  gshadex(100);
  gmove(200, 100);
  gdraw(250, 200);
  EXPECT_EQ(px(150, 150), 10);
  EXPECT_EQ(px(100, 150), 10);
  EXPECT_EQ(px(225, 150), 5);
  EXPECT_EQ(px(99, 150), 0);
  EXPECT_EQ(px(240, 150), 0);
  EXPECT_EQ(px(150, 99), 0);
}

TEST_F(lines, shading_to_a_point_fills_the_fan_around_it) {
  gshadepoint(320, 240);
  gmove(300, 220);
  gdraw(340, 220);
  gdraw(340, 260);
  gdraw(300, 260);
  gdraw(300, 220);
  EXPECT_TRUE(region_is(301, 221, 339, 259, 10));
  EXPECT_TRUE(region_is(300, 220, 340, 220, 5));
  EXPECT_TRUE(region_is(300, 220, 300, 260, 5));
  EXPECT_EQ(px(299, 240), 0);
  EXPECT_EQ(px(341, 240), 0);
  EXPECT_EQ(px(320, 261), 0);
}

TEST_F(lines, shaded_gdraw_gives_back_the_line_settings) {
  gthick(1);
  glinestyle(0x0F0F);
  gshadey(300);
  gmove(100, 100);
  gdraw(200, 100);
  EXPECT_EQ(gstate.color, 5);
  EXPECT_EQ(gstate.thick, 1);
  EXPECT_EQ(gstate.line_pattern, 0x0F0F);
  EXPECT_EQ(pc::getcolor(), 5);
  pc::line_settings line{};
  pc::getlinesettings(&line);
  EXPECT_EQ(line.linestyle, pc::ADAPTER_LINE_USER);
  EXPECT_EQ(line.upattern, 0x0F0F);
  EXPECT_EQ(line.thickness, pc::ADAPTER_THICK);
  // The segment on top is thick and dashed: rows 99 to 101, with the shading's
  // edge showing through the gaps.
  EXPECT_GT(count_color(100, 99, 200, 99, 5), 0);
  EXPECT_GT(count_color(100, 101, 200, 101, 5), 0);
  EXPECT_EQ(count_color(100, 98, 200, 98, 5), 0);
  EXPECT_GT(count_color(100, 100, 200, 100, 10), 0);
  EXPECT_EQ(px(150, 200), 10);
}

// In XOR mode the adapter's own outline of the filled polygon cancels the
// edges that the fill covered; the toolkit's outline in the fill colour puts
// them back, and the segment is combined on top.
TEST_F(lines, xor_shading_keeps_the_polygon_edges_in_the_fill_colour) {
  gxor(1);
  gshadey(150);
  gmove(100, 100);
  gdraw(200, 100);
  EXPECT_EQ(px(100, 125), 10);
  EXPECT_EQ(px(200, 125), 10);
  EXPECT_EQ(px(150, 125), 10);
  EXPECT_EQ(px(150, 100), 10 ^ 5);
}

TEST_F(lines, attribute_operations_return_the_previous_value) {
  EXPECT_EQ(gthick(2), 0);
  pc::line_settings line{};
  pc::getlinesettings(&line);
  EXPECT_EQ(line.thickness, pc::ADAPTER_THICK);
  EXPECT_EQ(gthick(0), 2);
  pc::getlinesettings(&line);
  EXPECT_EQ(line.thickness, pc::ADAPTER_THIN);

  EXPECT_EQ(gxor(5), 0);
  EXPECT_EQ(gstate.xor_mode, 1);
  EXPECT_EQ(gxor(0), 1);

  EXPECT_EQ(gcolor(5), 5);  // the same colour still answers
  EXPECT_EQ(gcolor(9), 5);
  EXPECT_EQ(pc::getcolor(), 9);
}

TEST_F(lines, line_style_selects_solid_or_the_user_pattern) {
  const struct {
    int16_t pattern;
    int16_t style;
  } cases[] = {
      {-1, pc::ADAPTER_LINE_SOLID}, {0x00FF, pc::ADAPTER_LINE_USER}, {0, pc::ADAPTER_LINE_USER}};
  int16_t previous = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(glinestyle(c.pattern), previous);
    pc::line_settings line{};
    pc::getlinesettings(&line);
    EXPECT_EQ(line.linestyle, c.style);
    if (c.style == pc::ADAPTER_LINE_USER) {
      EXPECT_EQ(line.upattern, uint16_t(c.pattern));
    }
    EXPECT_EQ(line.thickness, pc::ADAPTER_THIN);
    previous = c.pattern;
  }
}

TEST_F(lines, xor_lines_combine_with_the_screen) {
  gbar(0, 0, 50, 50);  // fill colour 10
  gxor(1);
  gmove(10, 20);
  gdraw(60, 20);
  EXPECT_EQ(px(30, 20), 5 ^ 10);
  EXPECT_EQ(px(55, 20), 5);
  gmove(10, 20);
  gdraw(60, 20);
  EXPECT_EQ(px(30, 20), 10);
  EXPECT_EQ(px(55, 20), 0);
}

TEST_F(lines, grect_outlines_and_keeps_the_current_point) {
  gmove(7, 8);
  grect(100, 100, 120, 110);
  EXPECT_TRUE(region_is(100, 100, 120, 100, 5));
  EXPECT_TRUE(region_is(120, 100, 120, 110, 5));
  EXPECT_TRUE(region_is(101, 101, 119, 109, 0));
  EXPECT_EQ(gstate.cur_x, 7.0f);
  EXPECT_EQ(pc::getx(), 7);
  EXPECT_EQ(pc::gety(), 8);
}

}  // namespace
