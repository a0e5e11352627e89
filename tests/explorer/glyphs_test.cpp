// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own characters: set into the text like the font's, on any
// background, in windows with y up or down, read out as what they mean, and
// gone with a new start of the graphics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>
#include <tarvelin/screen_text.h>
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

// A new start of the graphics, with the program's characters or without,
// and INK on PAPER in a window of y from ymin to ymax.
void start_on_paper(bool own_characters, float ymin, float ymax) {
  start_graphics();
  if (own_characters) explorer_define_glyphs();
  gviewport(0, 0, 639, 479);
  gwindow(0, 639, ymin, ymax);
  gclear(PAPER);
  gcolor(INK);
}

TEST(glyphs, own_characters_sit_in_the_text_as_the_fonts_do) {
  struct window {
    const char* name;
    float ymin, ymax, y;  // the text's world y for screen row 50
  };
  const window windows[] = {{"y down", 479, 0, 50}, {"y up", 0, 479, 429}};
  for (const window& w : windows) {
    SCOPED_TRACE(w.name);
    start_on_paper(true, w.ymin, w.ymax);
    gtextxy(100, w.y, "A\x01=\x02\x03\x04");
    // Bottom-justified: the cells' last row on row 50, each 8 pixels on.
    EXPECT_TRUE(cell_is(100, 43, &pc::adapter_font_8x8['A' * 8]));
    EXPECT_TRUE(cell_is(108, 43, explorer_glyphs[0]));
    EXPECT_TRUE(cell_is(116, 43, &pc::adapter_font_8x8['=' * 8]));
    for (int g = 1; g < 4; ++g) EXPECT_TRUE(cell_is(116 + 8 * g, 43, explorer_glyphs[g])) << g;
    // And the point goes on behind the last one.
    EXPECT_EQ(_gdevx(gstate.cur_x), 148);
  }
}

// What the screen's readers get: the characters the glyphs show, until a
// new start of the graphics gives the code page its own glyphs back.
TEST(glyphs, read_as_their_characters_until_a_new_start) {
  const auto only_text = [] {
    EXPECT_EQ(pc::screen_text_count(), 1);
    return std::string(pc::screen_text_entry(0).utf8);
  };
  start_on_paper(true, 479, 0);
  gtextxy(100, 50, "I\x04/I\x03 sin\x02/\x01");
  EXPECT_EQ(only_text(), "I\u2099/I\u2080 sin\u03B8/\u03BB");

  start_on_paper(false, 479, 0);
  gtextxy(100, 50, "\x01");
  EXPECT_TRUE(cell_is(100, 43, &pc::adapter_font_8x8[1 * 8]));
  EXPECT_EQ(only_text(), "\u263A");
}

}  // namespace
