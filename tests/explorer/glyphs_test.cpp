// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own characters: set into the text like the font's, on any
// background, in windows with y up or down, and left out at the viewport's
// edge rather than ending the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>
#include "explorer.h"
#include "support/test_support.h"

namespace {

constexpr uint8_t PAPER = MAGENTA, INK = LIGHTGREEN;  // differ in every bit

// The 8 x 8 cell with its top left corner at (x, y) shows rows in INK on PAPER.
::testing::AssertionResult cell_is(int x, int y, const uint8_t* rows) {
  std::vector<uint8_t> expected = screen_copy();
  put_cell(expected, x, y, rows, INK, PAPER);
  return pixels_match(expected, x, y, x + 7, y + 7);
}

TEST(glyphs, own_characters_sit_in_the_text_as_the_fonts_do) {
  struct window {
    const char* name;
    float ymin, ymax, y;  // the text's world y for screen row 50
  };
  const window windows[] = {{"y down", 479, 0, 50}, {"y up", 0, 479, 429}};
  for (const window& w : windows) {
    SCOPED_TRACE(w.name);
    start_graphics();
    gviewport(0, 0, 639, 479);
    gwindow(0, 639, w.ymin, w.ymax);
    gclear(PAPER);
    gcolor(INK);
    explorer_text(100, w.y, "A\x01=\x02\x03\x04");
    // Bottom-justified: the cells' last row on row 50, each 8 pixels on.
    EXPECT_TRUE(cell_is(100, 43, &pc::adapter_font_8x8['A' * 8]));
    EXPECT_TRUE(cell_is(108, 43, explorer_glyphs[0]));
    EXPECT_TRUE(cell_is(116, 43, &pc::adapter_font_8x8['=' * 8]));
    for (int g = 1; g < 4; ++g) EXPECT_TRUE(cell_is(116 + 8 * g, 43, explorer_glyphs[g])) << g;
    // And the point goes on behind the last one.
    EXPECT_EQ(_gdevx(gstate.cur_x), 148);
  }
}

TEST(glyphs, a_cell_that_would_leave_the_viewport_is_left_out) {
  start_graphics();
  gviewport(0, 0, 639, 479);
  gwindow(0, 639, 479, 0);
  gclear(PAPER);
  gcolor(INK);
  explorer_text(634, 50, "\x01");
  explorer_text(10, 3, "\x01");
  EXPECT_EQ(count_color(0, 0, 639, 479, INK), 0);
  EXPECT_EQ(_gdevx(gstate.cur_x), 18);
}

}  // namespace
