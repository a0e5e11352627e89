// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>

#include <vector>

#include <tarvelin/adapter.h>
#include "adapter_internal.h"  // the user character size has no getter
#include "graphics/pixel_window.h"
#include "support/test_support.h"

namespace {

TEST_F(graphics_on, two_texts_in_a_row_continue_the_line) {
  world_is_screen();
  gcolor(5);
  pc::outtextxy(100, 100, "ABCD");  // the same text in one piece, as reference
  const std::vector<uint8_t> reference = screen_copy();
  gclear(0);
  gtextxy(100, 100, "AB");
  gtext("CD");
  EXPECT_TRUE(pixels_match(reference, 98, 90, 140, 102));
  EXPECT_GT(count_color(116, 90, 131, 102, 5), 0);
  EXPECT_EQ(pc::getx(), 132);
  EXPECT_EQ(gstate.cur_x, 132.0f);
  EXPECT_EQ(gstate.cur_y, 100.0f);
}

TEST_F(graphics_on, text_stands_on_its_point) {
  world_is_screen();
  gcolor(5);
  gtextxy(100, 100, "\xDB");  // the full block fills its 8 x 8 cell
  EXPECT_TRUE(region_is(100, 93, 107, 100, 5));
  EXPECT_EQ(count_color(99, 92, 108, 101, 5), 64);
}

TEST_F(graphics_on, empty_text_keeps_the_world_point_exactly) {
  gviewport43();
  gtextxy(0.123457f, 0.654321f, "");
  EXPECT_EQ(gstate.cur_x, 0.123457f);
  EXPECT_EQ(gstate.cur_y, 0.654321f);
}

TEST_F(graphics_on, justification_reaches_the_adapter) {
  gtextjustify(1, 2);
  pc::text_settings text{};
  pc::gettextsettings(&text);
  EXPECT_EQ(text.horiz, 1);
  EXPECT_EQ(text.vert, 2);
}

TEST_F(graphics_on, text_size_ratios_are_scaled_and_reduced) {
  const struct {
    int32_t mulx, divx, muly, divy;
    int16_t passed[4];
  } cases[] = {
      {1, 1, 1, 1, {128, 128, 128, 128}},
      {10, 1, 10, 1, {320, 32, 320, 32}},  // 1280/128, 640/64, then 320/32 for both
      {3, 2, 3, 2, {3, 2, 3, 2}},
      {-3, 2, 3, 2, {3, 2, 3, 2}},
      {10, 1, 3, 2, {320, 32, 3, 2}},                 // the pairs are independent
      {500, 3, 500, 3, {500, 3, 250, 1}},             // x is held to 639, y to 479
      {1000, 100000, 1, 1, {500, -15536, 128, 128}},  // the divisor cut to 16 bits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mulx << "/" << c.divx << " " << c.muly << "/" << c.divy);
    gtextsize(c.mulx, c.divx, c.muly, c.divy);
    EXPECT_EQ(pc::adapter.user_mx, c.passed[0]);
    EXPECT_EQ(pc::adapter.user_dx, c.passed[1]);
    EXPECT_EQ(pc::adapter.user_my, c.passed[2]);
    EXPECT_EQ(pc::adapter.user_dy, c.passed[3]);
  }
}

TEST_F(graphics_on, text_size_shows_in_the_glyphs_at_user_size) {
  gtextsize(2, 1, 3, 1);
  EXPECT_EQ(pc::textwidth("AB"), 32);
  EXPECT_EQ(pc::textheight("AB"), 24);
}

// The ratios of gtextsize reach the glyphs without any size chosen at the
// adapter first: gtextsize(2, 1, 2, 1) drew "W" exactly as (1, 1, 1, 1).
TEST_F(graphics_on, gtextsize_scales_every_glyph_pixel_to_a_block) {
  world_is_screen();
  gcolor(5);
  const struct {
    int32_t mulx, divx, muly, divy;
    int sx, sy;  // screen pixels per font pixel
  } cases[] = {{1, 1, 1, 1, 1, 1}, {2, 1, 2, 1, 2, 2}, {3, 1, 2, 1, 3, 2}, {5, 2, 1, 2, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mulx << "/" << c.divx << " " << c.muly << "/" << c.divy);
    gclear(7);
    gtextsize(c.mulx, c.divx, c.muly, c.divy);
    gtextxy(100, 100, "W");  // left and bottom: the cell's last row on y = 100
    const int top = 100 - 8 * c.sy + 1;
    std::vector<uint8_t> expected(size_t(pc::ADAPTER_SCREEN_WIDTH) * pc::ADAPTER_SCREEN_HEIGHT, 7);
    put_cell(expected, 100, top, &pc::adapter_font_8x8['W' * 8], 5, 7, c.sx, c.sy);
    EXPECT_TRUE(pixels_match(expected, 99, top - 1, 100 + 8 * c.sx, 101));
    // The next text follows at the scaled width, and so does the world point.
    gtext("W");
    EXPECT_EQ(pc::getx(), 100 + 16 * c.sx);
    EXPECT_EQ(gstate.cur_x, float(100 + 16 * c.sx));
  }
}

TEST_F(graphics_on, scaled_text_is_justified_by_its_scaled_cell) {
  world_is_screen();
  gcolor(5);
  gtextsize(2, 1, 3, 1);
  gtextjustify(1, 1);
  gtextxy(200, 200, "\xDB\xDB");  // full blocks: the cell is 32 x 24, centred on the point
  EXPECT_TRUE(region_is(184, 188, 215, 211, 5));
  EXPECT_EQ(count_color(180, 184, 219, 215, 5), 32 * 24);
}

}  // namespace
