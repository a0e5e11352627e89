// The adapter's primitives on tiny fixtures, read back from the framebuffer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/adapter.h"
#include "support/test_support.h"

namespace {

class adapter_on : public fresh_system {
 protected:
  void SetUp() override {
    fresh_system::SetUp();
    registerfarbgidriver(adapter_vga_driver);
    int16_t driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), ADAPTER_OK);
    setfillstyle(ADAPTER_FILL_SOLID, 7);
    bar(0, 0, 639, 479);
  }
};

// --- start-up and errors --------------------------------------------------------

TEST_F(fresh_system, initgraph_without_the_registered_driver_fails) {
  int16_t driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), ADAPTER_ERR_NO_DRIVER);
  EXPECT_FALSE(adapter_graphics_on());
  EXPECT_EQ(graphresult(), ADAPTER_OK);  // reading clears it
}

TEST_F(adapter_on, detection_selects_the_vga_mode) {
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);
  EXPECT_EQ(getmaxcolor(), 15);
  int16_t xasp, yasp;
  getaspectratio(&xasp, &yasp);
  EXPECT_EQ(xasp, yasp);
  EXPECT_EQ(getcolor(), 15);
}

TEST_F(adapter_on, graphresult_keeps_the_first_error) {
  setviewport(10, 10, 5, 20, 1);
  settextstyle(3, 0, 1);
  EXPECT_EQ(graphresult(), ADAPTER_ERR_GENERIC);
  EXPECT_EQ(graphresult(), ADAPTER_OK);
  EXPECT_STREQ(grapherrormsg(ADAPTER_ERR_NO_DRIVER), "graphics driver not registered");
}

// --- lines ------------------------------------------------------------------------

TEST_F(adapter_on, line_clipped_at_the_viewport_lights_the_same_pixels_inside) {
  setlinestyle(ADAPTER_LINE_USER, 0xF0F0, ADAPTER_THIN);
  setcolor(5);
  line(3, 7, 96, 40);  // reference, whole
  std::vector<uint8_t> reference;
  for (int y = 0; y <= 45; ++y)
    for (int x = 0; x <= 100; ++x) reference.push_back(px(x, y));
  setfillstyle(ADAPTER_FILL_SOLID, 7);
  bar(0, 0, 639, 479);
  setviewport(20, 10, 60, 30, 1);
  line(3 - 20, 7 - 10, 96 - 20, 40 - 10);
  setviewport(0, 0, 639, 479, 1);
  for (int y = 0; y <= 45; ++y)
    for (int x = 0; x <= 100; ++x) {
      const bool inside = x >= 20 && x <= 60 && y >= 10 && y <= 30;
      ASSERT_EQ(px(x, y), inside ? reference[size_t(y * 101 + x)] : 7) << crop(x, y);
    }
}

TEST_F(adapter_on, thick_lines_widen_sideways_when_steep_and_up_and_down_when_flat) {
  setlinestyle(ADAPTER_LINE_SOLID, 0, ADAPTER_THICK);
  setcolor(0);
  line(327, 100, 327, 200);
  EXPECT_TRUE(region_is(326, 100, 328, 200, 0));
  EXPECT_EQ(px(325, 150), 7);
  EXPECT_EQ(px(329, 150), 7);
  line(10, 300, 200, 300);
  EXPECT_TRUE(region_is(10, 299, 200, 301, 0));
  EXPECT_EQ(px(9, 300), 7);
  EXPECT_EQ(px(100, 302), 7);
}

TEST_F(adapter_on, user_pattern_draws_its_set_bits_from_the_start_point) {
  setlinestyle(ADAPTER_LINE_USER, 0x00FF, ADAPTER_THIN);
  setcolor(10);
  line(100, 50, 131, 50);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(px(100 + i, 50), (i % 16) >= 8 ? 10 : 7) << i;
}

TEST_F(adapter_on, xor_rectangle_has_its_corners_and_vanishes_when_drawn_twice) {
  setwritemode(ADAPTER_XOR);
  setcolor(15);
  for (int16_t thickness : {ADAPTER_THIN, ADAPTER_THICK}) {
    setlinestyle(ADAPTER_LINE_SOLID, 0, thickness);
    rectangle(50, 60, 90, 80);
    EXPECT_EQ(px(50, 60), 7 ^ 15);
    EXPECT_EQ(px(90, 80), 7 ^ 15);
    EXPECT_EQ(px(70, 60), 7 ^ 15);
    if (thickness == ADAPTER_THICK) {
      EXPECT_EQ(px(49, 60), 7 ^ 15);  // the side, widened sideways
      EXPECT_EQ(px(50, 59), 7 ^ 15);  // the top, widened up
    }
    rectangle(50, 60, 90, 80);
    EXPECT_TRUE(region_is(40, 50, 100, 90, 7));
  }
}

TEST_F(adapter_on, xor_applies_to_lines_but_not_to_bars) {
  setwritemode(ADAPTER_XOR);
  setcolor(5);
  setfillstyle(ADAPTER_FILL_SOLID, 10);
  bar(10, 10, 20, 20);
  EXPECT_EQ(px(15, 15), 10);
  line(10, 15, 20, 15);
  EXPECT_EQ(px(15, 15), 10 ^ 5);
}

// --- areas ----------------------------------------------------------------------------

TEST_F(adapter_on, bar_accepts_corners_in_either_order_and_draws_no_outline) {
  setcolor(0);
  setfillstyle(ADAPTER_FILL_SOLID, 5);
  bar(40, 30, 20, 10);
  EXPECT_TRUE(region_is(20, 10, 40, 30, 5));
  EXPECT_EQ(px(19, 20), 7);
  EXPECT_EQ(px(41, 20), 7);
}

TEST_F(adapter_on, fillpoly_fills_then_outlines_in_the_drawing_colour) {
  setcolor(0);
  setfillstyle(ADAPTER_FILL_SOLID, 10);
  const int16_t triangle[] = {100, 100, 140, 100, 100, 140, 100, 100};
  fillpoly(4, triangle);
  EXPECT_EQ(px(110, 110), 10);
  EXPECT_EQ(px(120, 100), 0);  // outline
  EXPECT_EQ(px(100, 120), 0);
  EXPECT_EQ(px(130, 130), 7);  // outside the hypotenuse
  const int16_t flat[] = {10, 200, 50, 200, 90, 200};
  fillpoly(3, flat);  // degenerate: only its outline
  EXPECT_EQ(px(50, 200), 0);
}

TEST_F(adapter_on, user_fill_pattern_is_aligned_to_the_screen) {
  const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  setfillpattern(checker, 5);
  bar(8, 8, 15, 9);
  EXPECT_EQ(px(8, 8), 5);
  EXPECT_EQ(px(9, 8), 0);
  EXPECT_EQ(px(8, 9), 0);
  EXPECT_EQ(px(9, 9), 5);
  fill_settings fill;
  getfillsettings(&fill);
  EXPECT_EQ(fill.pattern, ADAPTER_FILL_USER);
}

TEST_F(adapter_on, floodfill_spreads_to_direct_neighbours_only) {
  setcolor(8);
  setlinestyle(ADAPTER_LINE_SOLID, 0, ADAPTER_THIN);
  rectangle(100, 100, 140, 140);
  line(100, 100, 140, 140);  // a one-pixel diagonal splits the square
  setfillstyle(ADAPTER_FILL_SOLID, 15);
  floodfill(130, 110, 8);
  EXPECT_EQ(px(130, 110), 15);
  EXPECT_EQ(px(139, 101), 15);
  EXPECT_EQ(px(110, 130), 7);  // the other half stays
  EXPECT_EQ(px(99, 120), 7);   // outside
}

TEST_F(adapter_on, floodfill_of_the_whole_screen_with_a_pattern_terminates) {
  const uint8_t stripes[8] = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};
  setfillpattern(stripes, 7);  // reproduces the background in half the rows
  floodfill(320, 240, 3);
  EXPECT_EQ(px(0, 0), 7);
  EXPECT_EQ(px(639, 1), 0);
  EXPECT_EQ(px(639, 478), 7);
}

TEST_F(adapter_on, floodfill_stays_inside_the_viewport) {
  setviewport(100, 100, 199, 199, 1);
  setfillstyle(ADAPTER_FILL_SOLID, 2);
  floodfill(50, 50, 15);
  setviewport(0, 0, 639, 479, 1);
  EXPECT_TRUE(region_is(100, 100, 199, 199, 2));
  EXPECT_EQ(px(99, 150), 7);
  EXPECT_EQ(px(200, 150), 7);
}

// --- arcs -----------------------------------------------------------------------

TEST_F(adapter_on, full_circle_is_symmetric_and_closed) {
  setcolor(0);
  ellipse(320, 240, 0, 360, 50, 50);
  EXPECT_EQ(px(370, 240), 0);
  EXPECT_EQ(px(270, 240), 0);
  EXPECT_EQ(px(320, 190), 0);
  EXPECT_EQ(px(320, 290), 0);
  for (int y = 185; y <= 295; ++y)
    for (int x = 265; x <= 375; ++x) ASSERT_EQ(px(x, y), px(640 - x, y)) << crop(x, y);
  EXPECT_EQ(count_color(265, 185, 375, 295, 0) % 4, 0);
}

TEST_F(adapter_on, arcs_run_counter_clockwise_through_zero) {
  setcolor(0);
  ellipse(320, 240, 315, 45, 60, 60);
  EXPECT_EQ(px(380, 240), 0);
  EXPECT_EQ(count_color(0, 0, 319, 479, 0), 0);      // nothing on the left
  EXPECT_EQ(px(320, 180), 7);                        // not up to 90°
  EXPECT_GT(count_color(360, 190, 380, 210, 0), 0);  // near 45° above the axis
}

TEST_F(adapter_on, thick_arcs_are_three_pixels_wide_without_holes) {
  setcolor(0);
  setlinestyle(ADAPTER_LINE_SOLID, 0, ADAPTER_THICK);
  ellipse(320, 240, 0, 360, 40, 40);
  EXPECT_TRUE(region_is(359, 240, 361, 240, 0));
  EXPECT_TRUE(region_is(320, 199, 320, 201, 0));
  // Walking out from the centre in any direction crosses the ring.
  for (int deg = 0; deg < 360; deg += 3) {
    const double a = deg * M_PI / 180;
    int hits = 0;
    for (double r = 36; r <= 44; r += 0.25)
      hits += px(int(320.5 + r * std::cos(a)), int(240.5 - r * std::sin(a))) == 0;
    EXPECT_GE(hits, 5) << deg;
  }
  setlinestyle(ADAPTER_LINE_SOLID, 0, ADAPTER_THIN);
  ellipse(100, 100, 0, 360, 40, 40);
  EXPECT_GE(count_color(270, 190, 370, 290, 0), 5 * count_color(50, 50, 150, 150, 0) / 2);
}

TEST_F(adapter_on, zero_radius_arc_is_the_centre) {
  setcolor(15);
  ellipse(50, 50, 315, 45, 0, 0);
  EXPECT_EQ(px(50, 50), 15);
  EXPECT_EQ(count_color(40, 40, 60, 60, 15), 1);
}

// --- images ---------------------------------------------------------------------------

TEST_F(adapter_on, image_layout_is_planar_with_the_highest_bit_first) {
  // Row 0: 5 5 10 10 5 10 5 10; row 1 all 10 (colours that differ in every bit).
  const uint8_t row0[8] = {5, 5, 10, 10, 5, 10, 5, 10};
  for (int x = 0; x < 8; ++x) {
    putpixel(int16_t(200 + x), 100, row0[x]);
    putpixel(int16_t(200 + x), 101, 10);
  }
  ASSERT_EQ(imagesize(200, 100, 207, 101), 4 + 2 * 4 * 1);
  uint8_t buffer[12];
  getimage(200, 100, 207, 101, buffer);
  const uint8_t expected[12] = {7, 0, 1, 0,
                                // row 0: bit 3 of 10, bit 2 of 5, bit 1 of 10, bit 0 of 5
                                0x35, 0xCA, 0x35, 0xCA,
                                // row 1: all 10 = 1010
                                0xFF, 0x00, 0xFF, 0x00};
  EXPECT_THAT(std::vector<uint8_t>(buffer, buffer + 12), ::testing::ElementsAreArray(expected));
}

TEST_F(adapter_on, save_draw_restore_gives_back_the_exact_pixels) {
  setcolor(3);
  for (int i = 0; i < 30; ++i)
    putpixel(int16_t(300 + i), int16_t(200 + (i * 7) % 23), int16_t(i % 16));
  std::vector<uint8_t> before;
  for (int y = 195; y < 230; ++y)
    for (int x = 295; x < 340; ++x) before.push_back(px(x, y));
  std::vector<uint8_t> buffer(imagesize(297, 198, 333, 225));
  getimage(297, 198, 333, 225, buffer.data());
  setfillstyle(ADAPTER_FILL_SOLID, 12);
  bar(290, 190, 345, 235);
  putimage(297, 198, buffer.data(), ADAPTER_COPY);
  size_t i = 0;
  for (int y = 195; y < 230; ++y)
    for (int x = 295; x < 340; ++x, ++i) {
      const bool inside = x >= 297 && x <= 333 && y >= 198 && y <= 225;
      ASSERT_EQ(px(x, y), inside ? before[i] : 12) << crop(x, y);
    }
}

TEST_F(adapter_on, xor_put_twice_restores_and_imagesize_has_a_limit) {
  std::vector<uint8_t> buffer(imagesize(0, 0, 9, 9));
  setfillstyle(ADAPTER_FILL_SOLID, 9);
  bar(0, 0, 9, 9);
  getimage(0, 0, 9, 9, buffer.data());
  putimage(20, 20, buffer.data(), ADAPTER_XOR);
  EXPECT_EQ(px(25, 25), 7 ^ 9);
  putimage(20, 20, buffer.data(), ADAPTER_XOR);
  EXPECT_EQ(px(25, 25), 7);
  EXPECT_EQ(imagesize(0, 0, 639, 479), 0xFFFF);
  EXPECT_EQ(imagesize(0, 0, 0, 0), 4 + 4);
}

// --- text -----------------------------------------------------------------------------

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
               {ADAPTER_RIGHT_TEXT, ADAPTER_TOP_TEXT, 85, 100}};
  for (const justification_case& c : cases) {
    setfillstyle(ADAPTER_FILL_SOLID, 7);
    bar(0, 0, 300, 300);
    settextjustify(c.horiz, c.vert);
    outtextxy(100, 100, "\xDB\xDB");  // full blocks show the cell
    EXPECT_TRUE(region_is(c.x0, c.y0, c.x0 + 15, c.y0 + 7, 0)) << c.horiz << "," << c.vert;
    EXPECT_EQ(px(c.x0 - 1, c.y0), 7);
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

TEST_F(adapter_on, text_is_clipped_to_the_viewport) {
  setviewport(100, 100, 110, 200, 1);
  setcolor(0);
  settextjustify(ADAPTER_LEFT_TEXT, ADAPTER_TOP_TEXT);
  outtextxy(5, 10, "\xDB\xDB");
  setviewport(0, 0, 639, 479, 1);
  EXPECT_TRUE(region_is(105, 110, 110, 117, 0));
  EXPECT_EQ(px(111, 112), 7);
}

}  // namespace
