// SPDX-License-Identifier: GPL-2.0-or-later
// Text in the 8 x 8 font: glyphs, justification, sizes and direction.
#include <gtest/gtest.h>

#include <vector>

#include "adapter_fixture.h"

namespace {

// Draws text in the adapter's bitmap font and checks the screen pixels, the reported sizes and the
// current position. Several tests copy the screen before drawing, build the expected cell in that
// copy and compare the two; others print 0xDB, a solid cell, to make the edges of the text box
// visible. Colour, justification, style and user size stay in force between calls, so the setters
// must precede the drawing or measuring they affect. font_bit reads the table behind this: eight
// bytes a glyph, one per row, with the leftmost pixel in the highest bit.
bool font_bit(uint8_t c, int row, int col) {
  return pc::adapter_font_8x8[c * 8 + row] & (0x80 >> col);
}

TEST_F(adapter_on, the_glyph_of_A_is_drawn_bit_for_bit_and_its_0_bits_stay_transparent) {
  pc::setcolor(0);
  pc::settextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_TOP_TEXT);
  std::vector<uint8_t> glyph = screen_copy();
  pc::outtextxy(203, 101, "A");
  put_cell(glyph, 203, 101, &pc::adapter_font_8x8['A' * 8], 0, 7);
  EXPECT_TRUE(pixels_match(glyph, 203, 101, 210, 108));
  // Guards the comparison above: a blank glyph in the table would match a blank cell on the screen
  // and pass unnoticed.
  EXPECT_GT(count_color(203, 101, 210, 108, 0), 10);
  EXPECT_TRUE(region_is(195, 93, 220, 100, 7));
  EXPECT_TRUE(region_is(211, 101, 220, 109, 7));
}

TEST_F(adapter_on, umlauts_have_their_own_glyphs) {
  auto glyph = [](uint8_t c) {
    return std::vector<uint8_t>(&pc::adapter_font_8x8[c * 8], &pc::adapter_font_8x8[c * 8 + 8]);
  };
  const std::pair<uint8_t, uint8_t> pairs[] = {
      {0x84, 'a'}, {0x94, 'o'}, {0x8E, 'A'}, {0x81, 'u'}, {0xE1, 'B'}};
  for (const auto& [umlaut, plain] : pairs) {
    EXPECT_NE(glyph(umlaut), glyph(plain)) << int(umlaut);
    // A blank glyph also differs from the plain letter, so it has to be ruled out separately.
    EXPECT_NE(glyph(umlaut), std::vector<uint8_t>(8, 0)) << int(umlaut);
  }
  // The dots of ä stand above the body of a.
  EXPECT_NE(pc::adapter_font_8x8[0x84 * 8 + 0] | pc::adapter_font_8x8[0x84 * 8 + 1], 0);
}

// A character of the program's own is drawn for its byte; what cannot be
// one changes nothing and leaves no error behind.
TEST_F(adapter_on, a_users_character_replaces_its_byte_and_a_bad_one_changes_nothing) {
  constexpr uint8_t BAR[8] = {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
  pc::setcolor(0);
  pc::settextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_TOP_TEXT);
  // One broken rule per entry: byte 0, no rows, a code point just above 0xFFFF, and a surrogate.
  // Three of them aim at byte 1, which is then drawn to show that no refused call left anything
  // behind.
  const struct {
    uint8_t code;
    const uint8_t* rows;
    uint32_t code_point;
  } refused[] = {{0, BAR, 0x41}, {1, nullptr, 0x41}, {1, BAR, 0x10000}, {1, BAR, 0xD800}};
  for (const auto& r : refused) EXPECT_FALSE(pc::setuserchar(r.code, r.rows, r.code_point));
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_OK);
  std::vector<uint8_t> expected = screen_copy();
  pc::outtextxy(100, 100, "\x01");
  put_cell(expected, 100, 100, &pc::adapter_font_8x8[1 * 8], 0, 7);
  EXPECT_TRUE(pixels_match(expected, 100, 100, 107, 107)) << "the code page's glyph";

  ASSERT_TRUE(pc::setuserchar(1, BAR, 0x2261));
  pc::outtextxy(200, 100, "\x01");
  // The same byte now yields BAR. The second cell stands 100 pixels to the right, clear of the
  // first one.
  put_cell(expected, 200, 100, BAR, 0, 7);
  EXPECT_TRUE(pixels_match(expected, 200, 100, 207, 107)) << "its own";
}

// Two characters make a cell of 16 x 8. Right and bottom put its last pixel on the given point:
// 100 - 15 = 85 and 100 - 7 = 93. Centring goes back by half the size: 100 - 8 = 92 and 100 - 4 =
// 96.
TEST_F(adapter_on, text_justification_places_the_cell) {
  pc::setcolor(0);
  struct justification_case {
    int16_t horiz, vert;
    int x0, y0;  // the cell's top-left corner for text "II" at (100, 100)
  } cases[] = {{pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_TOP_TEXT, 100, 100},
               {pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_BOTTOM_TEXT, 100, 93},
               {pc::ADAPTER_CENTER_TEXT, pc::ADAPTER_CENTER_TEXT, 92, 96},
               {pc::ADAPTER_CENTER_TEXT, pc::ADAPTER_TOP_TEXT, 92, 100},
               {pc::ADAPTER_RIGHT_TEXT, pc::ADAPTER_TOP_TEXT, 85, 100},
               {pc::ADAPTER_RIGHT_TEXT, pc::ADAPTER_BOTTOM_TEXT, 85, 93}};
  for (const justification_case& c : cases) {
    // Wipes the previous case's blocks; otherwise the checks for 7 just outside the cell could hit
    // old text.
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
    pc::bar(0, 0, 300, 300);
    pc::settextjustify(c.horiz, c.vert);
    pc::outtextxy(100, 100, "\xDB\xDB");  // full blocks show the cell
    EXPECT_TRUE(region_is(c.x0, c.y0, c.x0 + 15, c.y0 + 7, 0)) << c.horiz << "," << c.vert;
    // These four probes lie one pixel beyond each side, so a cell that is too large or shifted
    // fails even if the inside is filled.
    EXPECT_EQ(px(c.x0 - 1, c.y0), 7);
    EXPECT_EQ(px(c.x0 + 16, c.y0), 7);
    EXPECT_EQ(px(c.x0, c.y0 - 1), 7);
    EXPECT_EQ(px(c.x0, c.y0 + 8), 7);
  }
}

TEST_F(adapter_on, outtext_advances_only_for_left_justified_horizontal_text) {
  pc::settextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_BOTTOM_TEXT);
  pc::moveto(10, 20);
  pc::outtext("abc");
  // Three characters of 8 pixels move x from 10 to 34.
  EXPECT_EQ(pc::getx(), 34);
  pc::settextjustify(pc::ADAPTER_CENTER_TEXT, pc::ADAPTER_BOTTOM_TEXT);
  pc::outtext("abc");
  EXPECT_EQ(pc::getx(), 34);
  pc::settextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_BOTTOM_TEXT);
  // Left justification is set again first, so that the direction alone is what keeps the position
  // still here.
  pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_VERT_DIR, 1);
  pc::outtext("abc");
  EXPECT_EQ(pc::getx(), 34);
  EXPECT_EQ(pc::gety(), 20);
  pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_HORIZ_DIR, 1);
  pc::outtextxy(100, 100, "abc");
  EXPECT_EQ(pc::getx(), 34);  // outtextxy never moves it
}

TEST_F(adapter_on, outtext_writes_consecutive_texts_side_by_side) {
  pc::setcolor(0);
  pc::settextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_TOP_TEXT);
  pc::moveto(50, 60);
  pc::outtext("\xDB");
  pc::outtext("\xDB");
  // The first block covers x 50 to 57 and the second 58 to 65, with neither gap nor overlap.
  EXPECT_TRUE(region_is(50, 60, 65, 67, 0));
  EXPECT_EQ(px(66, 60), 7);
}

TEST_F(adapter_on, sizes_magnify_the_font) {
  pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_HORIZ_DIR, 2);
  EXPECT_EQ(pc::textwidth("abc"), 48);
  EXPECT_EQ(pc::textheight("abc"), 16);
  pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_HORIZ_DIR, 0);
  pc::setusercharsize(128, 128, 128, 128);
  EXPECT_EQ(pc::textwidth("abc"), 24);
  // The ratios are cut to whole factors: 320 / 32 gives 10, so 80 wide, and 3 / 2 gives 1, so 8
  // high.
  pc::setusercharsize(320, 32, 3, 2);
  EXPECT_EQ(pc::textwidth("a"), 80);
  EXPECT_EQ(pc::textheight("a"), 8);
  pc::settextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_TOP_TEXT);
  pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_HORIZ_DIR, 2);
  pc::setcolor(0);
  pc::outtextxy(400, 100, "\xDB");
  EXPECT_TRUE(region_is(400, 100, 415, 115, 0));
  pc::text_settings t;
  pc::gettextsettings(&t);
  EXPECT_EQ(t.charsize, 2);
}

TEST_F(adapter_on, every_font_pixel_of_a_magnified_glyph_is_a_block) {
  pc::setcolor(0);
  pc::settextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_TOP_TEXT);
  pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_HORIZ_DIR, 0);
  pc::setusercharsize(3, 1, 2, 1);  // 3 wide, 2 high
  std::vector<uint8_t> blocks = screen_copy();
  pc::outtextxy(100, 100, "A");
  put_cell(blocks, 100, 100, &pc::adapter_font_8x8['A' * 8], 0, 7, 3, 2);
  // Eight columns of 3 reach x = 123, and eight rows of 2 reach y = 115.
  EXPECT_TRUE(pixels_match(blocks, 100, 100, 123, 115));
  EXPECT_TRUE(region_is(124, 100, 130, 116, 7));
}

TEST_F(adapter_on, setusercharsize_puts_the_user_size_in_force_until_a_size_is_chosen) {
  pc::setcolor(0);
  pc::settextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_TOP_TEXT);
  pc::setusercharsize(256, 128, 384, 128);  // 2 wide, 3 high, as gtextsize passes it
  pc::text_settings t;
  pc::gettextsettings(&t);
  // No style call came before: setting the user size is enough to switch to size 0.
  EXPECT_EQ(t.charsize, 0);
  EXPECT_EQ(pc::textwidth("ab"), 32);
  EXPECT_EQ(pc::textheight("ab"), 24);
  pc::outtextxy(100, 100, "\xDB");
  EXPECT_TRUE(region_is(100, 100, 115, 123, 0));
  EXPECT_EQ(px(116, 100), 7);
  EXPECT_EQ(px(100, 124), 7);
  // A fixed size overrides the ratios without erasing them, which is why size 0 brings back 2 * 8
  // * 2 = 32 below.
  pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_HORIZ_DIR, 1);
  EXPECT_EQ(pc::textwidth("ab"), 16);
  pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_HORIZ_DIR, 0);  // the ratios are kept
  EXPECT_EQ(pc::textwidth("ab"), 32);
}

TEST_F(adapter_on, a_user_size_without_a_proper_divisor_counts_as_1) {
  pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_HORIZ_DIR, 0);
  // The first two have a divisor that is not positive; the last two give a quotient of 0, which
  // would make the text vanish. All four fall back to a factor of 1, thus 16 x 8 for two
  // characters.
  const struct { int16_t mul, div; } cases[] = {{5, 0}, {5, -2}, {0, 3}, {1, 2}};
  for (const auto& c : cases) {
    pc::setusercharsize(c.mul, c.div, c.mul, c.div);
    EXPECT_EQ(pc::textwidth("ab"), 16) << c.mul << "/" << c.div;
    EXPECT_EQ(pc::textheight("ab"), 8) << c.mul << "/" << c.div;
  }
}

TEST_F(adapter_on, vertical_text_is_turned_a_quarter_counter_clockwise) {
  pc::setcolor(0);
  pc::settextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_TOP_TEXT);
  pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_VERT_DIR, 1);
  std::vector<uint8_t> turned = screen_copy();
  // The turned box is 8 wide and 16 high with its top left at (300, 200). Column 0 of A therefore
  // lands on y = 215 and column 7 of B on y = 200.
  pc::outtextxy(300, 200, "AB");  // A at the bottom, reading upwards
  for (int k = 0; k < 2; ++k) {
    const uint8_t c = uint8_t("AB"[k]);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        // Glyph row r becomes column r; glyph column c runs upwards from the bottom.
        const int x = 300 + row, y = 200 + 15 - (k * 8 + col);
        // The copy is indexed as rows of 640 bytes. Clear bits are written as 7, the ground
        // colour, since they leave the screen as it was.
        turned[size_t(y) * 640 + size_t(x)] = font_bit(c, row, col) ? 0 : 7;
      }
  }
  EXPECT_TRUE(pixels_match(turned, 300, 200, 307, 215));
}

TEST_F(adapter_on, a_font_other_than_the_bitmap_is_refused) {
  pc::settextstyle(2, pc::ADAPTER_HORIZ_DIR, 3);
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_ERR_INVALID_FONT);
  pc::text_settings t;
  pc::gettextsettings(&t);
  // The refused call leaves the bitmap font selected, besides reporting the error.
  EXPECT_EQ(t.font, pc::ADAPTER_FONT_BITMAP);
}

TEST_F(adapter_on, text_is_clipped_to_the_viewport) {
  pc::setviewport(100, 100, 110, 200, 1);
  pc::setcolor(0);
  pc::settextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_TOP_TEXT);
  // Text coordinates count from the viewport's corner, so (5, 10) is (105, 110) on the screen. The
  // 16 pixels would run to x = 120 but are cut at 110, and the marked rectangle is cut with them.
  const pc::display_rect r = marked_by([] { pc::outtextxy(5, 10, "\xDB\xDB"); });
  const pc::display_rect none = marked_by([] { pc::outtextxy(50, 10, "\xDB\xDB"); });
  pc::setviewport(0, 0, 639, 479, 1);
  EXPECT_TRUE(region_is(105, 110, 110, 117, 0));
  EXPECT_EQ(px(111, 112), 7);
  EXPECT_TRUE(region_is(111, 100, 200, 130, 7));
  EXPECT_EQ(r.x0, 105);
  EXPECT_EQ(r.y0, 110);
  EXPECT_EQ(r.x1, 110);
  EXPECT_EQ(r.y1, 117);
  // The second text starts at x = 150, past the right edge. A rectangle whose x0 exceeds its x1 is
  // empty: nothing was marked.
  EXPECT_GT(none.x0, none.x1);
}

}  // namespace
