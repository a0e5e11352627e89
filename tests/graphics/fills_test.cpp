// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>

#include <cstring>

#include <tarvelin/adapter.h>
#include "graphics/pixel_window.h"
#include "support/test_support.h"

namespace {

// Checks the fill operations of the toolkit against the adapter's own fill settings and against
// the pixels on the screen. A test sets a colour with gfillcolor or a pattern with gfillpattern,
// draws, and reads back with adapter_fill, px, region_is or count_color. Where bars and borders
// are drawn, outline colour 5 and fill colour 10 stand on a background of 0, so a pixel shows
// which step wrote it.
constexpr uint8_t CHECKER[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Asks the adapter rather than gstate, so that a test notices when the two disagree.
pc::fill_settings adapter_fill() {
  pc::fill_settings fill{};
  pc::getfillsettings(&fill);
  return fill;
}

TEST_F(graphics_on, same_fill_colour_makes_no_adapter_call) {
  EXPECT_EQ(gfillcolor(3), 0);
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 9);  // behind the toolkit's back
  // The toolkit's own record still holds 3, so the call answers 3 and leaves the adapter at 9. A
  // call passed on to the adapter would have put 3 there.
  EXPECT_EQ(gfillcolor(3), 3);
  EXPECT_EQ(adapter_fill().color, 9);
  EXPECT_EQ(gfillcolor(4), 3);
  EXPECT_EQ(adapter_fill().color, 4);
  EXPECT_EQ(adapter_fill().pattern, pc::ADAPTER_FILL_SOLID);
}

TEST_F(graphics_on, fill_colour_after_a_pattern_keeps_the_pattern) {
  world_is_screen();
  gfillpattern(CHECKER);
  EXPECT_EQ(gstate.fill_style, pc::ADAPTER_FILL_USER);
  gfillcolor(10);
  EXPECT_EQ(adapter_fill().pattern, pc::ADAPTER_FILL_USER);
  EXPECT_EQ(adapter_fill().color, 10);
  // 16 is a multiple of 8, so the first pattern byte and its highest bit fall on the bar's top
  // left pixel.
  gbar(16, 16, 23, 23);
  EXPECT_EQ(px(16, 16), 10);  // bit 7 of 0xAA
  EXPECT_EQ(px(17, 16), 0);
  EXPECT_EQ(px(16, 17), 0);  // bit 7 of 0x55
  EXPECT_EQ(px(17, 17), 10);
}

TEST_F(graphics_on, gclear_fills_the_viewport_and_restores_the_fill_setting) {
  const struct {
    bool pattern;
    int16_t color;
  } cases[] = {{false, 3}, {true, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern ? "user pattern" : "solid");
    start_graphics();
    if (c.pattern) gfillpattern(CHECKER);
    gfillcolor(c.color);
    gcolor(5);
    gmove(0.5f, 0.5f);
    gclear(7);
    EXPECT_TRUE(region_is(160, 0, 639, 479, 7));
    EXPECT_EQ(px(159, 240), 0);  // ginit's viewport starts at column 160
    EXPECT_EQ(adapter_fill().pattern, c.pattern ? pc::ADAPTER_FILL_USER : pc::ADAPTER_FILL_SOLID);
    EXPECT_EQ(adapter_fill().color, c.color);
    if (c.pattern) {
      uint8_t now[8] = {};
      pc::getfillpattern(now);
      EXPECT_EQ(std::memcmp(now, CHECKER, 8), 0);
    }
    EXPECT_EQ(gstate.color, 5);
    EXPECT_EQ(gstate.cur_x, 0.5f);
    EXPECT_EQ(gstate.fill_color, c.color);
  }
}

TEST_F(graphics_on, gbar_fills_without_an_outline) {
  world_is_screen();
  gcolor(5);
  gfillcolor(10);
  gbar(100, 50, 120, 60);
  EXPECT_TRUE(region_is(100, 50, 120, 60, 10));
  EXPECT_EQ(px(99, 55), 0);
  EXPECT_EQ(px(121, 55), 0);
  EXPECT_EQ(px(110, 61), 0);
}

TEST_F(graphics_on, flat_bar3d_is_a_filled_outlined_rectangle) {
  world_is_screen();
  gcolor(5);
  gfillcolor(10);
  // With depth 0 and no top, colour 5 may appear on the four edges but not to the right of column
  // 120, where the sides of a deep bar would be.
  gbar3d(100, 50, 120, 60, 0.0f, 0);
  EXPECT_TRUE(region_is(100, 50, 120, 50, 5));
  EXPECT_TRUE(region_is(100, 60, 120, 60, 5));
  EXPECT_TRUE(region_is(100, 50, 100, 60, 5));
  EXPECT_TRUE(region_is(120, 50, 120, 60, 5));
  EXPECT_TRUE(region_is(101, 51, 119, 59, 10));
  EXPECT_EQ(count_color(121, 40, 130, 61, 5), 0);
}

// 0.01 world units at 479.25 pixels a unit is 4.79 pixels: the depth is 4.
TEST_F(graphics_on, bar3d_depth_is_truncated) {
  gviewport43();
  gcolor(5);
  gfillcolor(10);
  const float right = float(300 / 479.25);
  gbar3d(float(200 / 479.25), 0.5f, right, 0.3f, 0.01f, 1);
  ASSERT_EQ(_gdevx(right), 300);
  // The right edge is at column 300, so a depth of 4 ends at 304. Rounding 4.79 up to 5 would
  // light column 305.
  EXPECT_GT(count_color(304, 0, 304, 479, 5), 0);
  EXPECT_EQ(count_color(305, 0, 310, 479, 5), 0);
}

TEST_F(graphics_on, floodfill_stops_at_the_border_colour) {
  world_is_screen();
  gcolor(5);
  grect(100, 100, 140, 130);
  gfillcolor(10);
  gfloodfill(120, 115, 5);
  EXPECT_TRUE(region_is(101, 101, 139, 129, 10));
  EXPECT_EQ(px(100, 115), 5);
  EXPECT_EQ(px(99, 115), 0);
  EXPECT_EQ(px(120, 131), 0);
}

}  // namespace
