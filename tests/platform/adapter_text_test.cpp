// Text in the 8 x 8 font: glyphs, justification, sizes and direction.
#include <gtest/gtest.h>

#include <vector>

#include "adapter_fixture.h"

namespace {

bool font_bit(uint8_t c, int row, int col) { return adapter_font_8x8[c * 8 + row] & (0x80 >> col); }

TEST_F(adapter_on, the_glyph_of_A_is_drawn_bit_for_bit_and_its_0_bits_stay_transparent) {
  setcolor(0);
  settextjustify(ADAPTER_LEFT_TEXT, ADAPTER_TOP_TEXT);
  outtextxy(203, 101, "A");
  int set = 0;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      ASSERT_EQ(px(203 + col, 101 + row), font_bit('A', row, col) ? 0 : 7)
          << crop(203 + col, 101 + row);
      set += font_bit('A', row, col);
    }
  EXPECT_GT(set, 10);
  EXPECT_TRUE(region_is(195, 93, 220, 100, 7));
  EXPECT_TRUE(region_is(211, 101, 220, 109, 7));
}

TEST_F(adapter_on, umlauts_have_their_own_glyphs) {
  auto glyph = [](uint8_t c) {
    return std::vector<uint8_t>(&adapter_font_8x8[c * 8], &adapter_font_8x8[c * 8 + 8]);
  };
  const std::pair<uint8_t, uint8_t> pairs[] = {
      {0x84, 'a'}, {0x94, 'o'}, {0x8E, 'A'}, {0x81, 'u'}, {0xE1, 'B'}};
  for (const auto& [umlaut, plain] : pairs) {
    EXPECT_NE(glyph(umlaut), glyph(plain)) << int(umlaut);
    EXPECT_NE(glyph(umlaut), std::vector<uint8_t>(8, 0)) << int(umlaut);
  }
  // The dots of ä stand above the body of a.
  EXPECT_NE(adapter_font_8x8[0x84 * 8 + 0] | adapter_font_8x8[0x84 * 8 + 1], 0);
}

TEST_F(adapter_on, text_justification_places_the_cell) {
  setcolor(0);
  struct justification_case {
    int16_t horiz, vert;
    int x0, y0;  // the cell's top-left corner for text "II" at (100, 100)
  } cases[] = {{ADAPTER_LEFT_TEXT, ADAPTER_TOP_TEXT, 100, 100},
               {ADAPTER_LEFT_TEXT, ADAPTER_BOTTOM_TEXT, 100, 93},
               {ADAPTER_CENTER_TEXT, ADAPTER_CENTER_TEXT, 92, 96},
               {ADAPTER_CENTER_TEXT, ADAPTER_TOP_TEXT, 92, 100},
               {ADAPTER_RIGHT_TEXT, ADAPTER_TOP_TEXT, 85, 100},
               {ADAPTER_RIGHT_TEXT, ADAPTER_BOTTOM_TEXT, 85, 93}};
  for (const justification_case& c : cases) {
    setfillstyle(ADAPTER_FILL_SOLID, 7);
    bar(0, 0, 300, 300);
    settextjustify(c.horiz, c.vert);
    outtextxy(100, 100, "\xDB\xDB");  // full blocks show the cell
    EXPECT_TRUE(region_is(c.x0, c.y0, c.x0 + 15, c.y0 + 7, 0)) << c.horiz << "," << c.vert;
    EXPECT_EQ(px(c.x0 - 1, c.y0), 7);
    EXPECT_EQ(px(c.x0 + 16, c.y0), 7);
    EXPECT_EQ(px(c.x0, c.y0 - 1), 7);
    EXPECT_EQ(px(c.x0, c.y0 + 8), 7);
  }
}

TEST_F(adapter_on, outtext_advances_only_for_left_justified_horizontal_text) {
  settextjustify(ADAPTER_LEFT_TEXT, ADAPTER_BOTTOM_TEXT);
  moveto(10, 20);
  outtext("abc");
  EXPECT_EQ(getx(), 34);
  settextjustify(ADAPTER_CENTER_TEXT, ADAPTER_BOTTOM_TEXT);
  outtext("abc");
  EXPECT_EQ(getx(), 34);
  settextjustify(ADAPTER_LEFT_TEXT, ADAPTER_BOTTOM_TEXT);
  settextstyle(ADAPTER_FONT_BITMAP, ADAPTER_VERT_DIR, 1);
  outtext("abc");
  EXPECT_EQ(getx(), 34);
  EXPECT_EQ(gety(), 20);
  settextstyle(ADAPTER_FONT_BITMAP, ADAPTER_HORIZ_DIR, 1);
  outtextxy(100, 100, "abc");
  EXPECT_EQ(getx(), 34);  // outtextxy never moves it
}

TEST_F(adapter_on, outtext_writes_consecutive_texts_side_by_side) {
  setcolor(0);
  settextjustify(ADAPTER_LEFT_TEXT, ADAPTER_TOP_TEXT);
  moveto(50, 60);
  outtext("\xDB");
  outtext("\xDB");
  EXPECT_TRUE(region_is(50, 60, 65, 67, 0));
  EXPECT_EQ(px(66, 60), 7);
}

TEST_F(adapter_on, sizes_magnify_the_font) {
  settextstyle(ADAPTER_FONT_BITMAP, ADAPTER_HORIZ_DIR, 2);
  EXPECT_EQ(textwidth("abc"), 48);
  EXPECT_EQ(textheight("abc"), 16);
  settextstyle(ADAPTER_FONT_BITMAP, ADAPTER_HORIZ_DIR, 0);
  setusercharsize(128, 128, 128, 128);
  EXPECT_EQ(textwidth("abc"), 24);
  setusercharsize(320, 32, 3, 2);
  EXPECT_EQ(textwidth("a"), 80);
  EXPECT_EQ(textheight("a"), 8);
  settextjustify(ADAPTER_LEFT_TEXT, ADAPTER_TOP_TEXT);
  settextstyle(ADAPTER_FONT_BITMAP, ADAPTER_HORIZ_DIR, 2);
  setcolor(0);
  outtextxy(400, 100, "\xDB");
  EXPECT_TRUE(region_is(400, 100, 415, 115, 0));
  text_settings t;
  gettextsettings(&t);
  EXPECT_EQ(t.charsize, 2);
}

TEST_F(adapter_on, every_font_pixel_of_a_magnified_glyph_is_a_block) {
  setcolor(0);
  settextjustify(ADAPTER_LEFT_TEXT, ADAPTER_TOP_TEXT);
  settextstyle(ADAPTER_FONT_BITMAP, ADAPTER_HORIZ_DIR, 0);
  setusercharsize(3, 1, 2, 1);  // 3 wide, 2 high
  outtextxy(100, 100, "A");
  for (int y = 100; y < 116; ++y)
    for (int x = 100; x < 124; ++x)
      ASSERT_EQ(px(x, y), font_bit('A', (y - 100) / 2, (x - 100) / 3) ? 0 : 7) << crop(x, y);
  EXPECT_TRUE(region_is(124, 100, 130, 116, 7));
}

TEST_F(adapter_on, a_user_size_without_a_proper_divisor_counts_as_1) {
  settextstyle(ADAPTER_FONT_BITMAP, ADAPTER_HORIZ_DIR, 0);
  const struct { int16_t mul, div; } cases[] = {{5, 0}, {5, -2}, {0, 3}, {1, 2}};
  for (const auto& c : cases) {
    setusercharsize(c.mul, c.div, c.mul, c.div);
    EXPECT_EQ(textwidth("ab"), 16) << c.mul << "/" << c.div;
    EXPECT_EQ(textheight("ab"), 8) << c.mul << "/" << c.div;
  }
}

TEST_F(adapter_on, vertical_text_is_turned_a_quarter_counter_clockwise) {
  setcolor(0);
  settextjustify(ADAPTER_LEFT_TEXT, ADAPTER_TOP_TEXT);
  settextstyle(ADAPTER_FONT_BITMAP, ADAPTER_VERT_DIR, 1);
  outtextxy(300, 200, "AB");  // A at the bottom, reading upwards
  for (int k = 0; k < 2; ++k) {
    const uint8_t c = uint8_t("AB"[k]);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        // Glyph row r becomes column r; glyph column c runs upwards from the bottom.
        const int x = 300 + row, y = 200 + 15 - (k * 8 + col);
        ASSERT_EQ(px(x, y), font_bit(c, row, col) ? 0 : 7) << k << "\n" << crop(x, y);
      }
  }
}

TEST_F(adapter_on, a_font_other_than_the_bitmap_is_refused) {
  settextstyle(2, ADAPTER_HORIZ_DIR, 3);
  EXPECT_EQ(graphresult(), ADAPTER_ERR_INVALID_FONT);
  text_settings t;
  gettextsettings(&t);
  EXPECT_EQ(t.font, ADAPTER_FONT_BITMAP);
}

TEST_F(adapter_on, text_is_clipped_to_the_viewport) {
  setviewport(100, 100, 110, 200, 1);
  setcolor(0);
  settextjustify(ADAPTER_LEFT_TEXT, ADAPTER_TOP_TEXT);
  const display_rect r = marked_by([] { outtextxy(5, 10, "\xDB\xDB"); });
  const display_rect none = marked_by([] { outtextxy(50, 10, "\xDB\xDB"); });
  setviewport(0, 0, 639, 479, 1);
  EXPECT_TRUE(region_is(105, 110, 110, 117, 0));
  EXPECT_EQ(px(111, 112), 7);
  EXPECT_TRUE(region_is(111, 100, 200, 130, 7));
  EXPECT_EQ(r.x0, 105);
  EXPECT_EQ(r.y0, 110);
  EXPECT_EQ(r.x1, 110);
  EXPECT_EQ(r.y1, 117);
  EXPECT_GT(none.x0, none.x1);
}

}  // namespace
