// SPDX-License-Identifier: GPL-2.0-or-later
#include "icon_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>

namespace {

using screen_buffer = std::vector<uint8_t>;

screen_buffer blank_screen() {
  return screen_buffer(size_t(pc::ADAPTER_SCREEN_WIDTH) * pc::ADAPTER_SCREEN_HEIGHT, BLACK);
}

void put(screen_buffer& s, int x, int y, int16_t colour) {
  s[size_t(y) * pc::ADAPTER_SCREEN_WIDTH + x] = uint8_t(colour);
}

std::array<uint8_t, 4> pixel(const std::vector<uint8_t>& rgba, uint32_t size, uint32_t x,
                             uint32_t y) {
  const uint8_t* p = &rgba[(size_t(y) * size + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

std::array<uint8_t, 4> opaque(int16_t colour) {
  const uint32_t c = pc::adapter_palette_rgb[colour];
  return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255};
}

// Same size: the crop's own pixels in their places, from an asymmetric
// fixture away from the screen's corner, so that a swapped or shifted origin
// shows.
TEST(icon_scale, a_crop_of_its_own_size_keeps_every_pixel) {
  screen_buffer s = blank_screen();
  put(s, 101, 50, LIGHTMAGENTA);  // the crop's top left
  put(s, 103, 50, LIGHTCYAN);     // its top right
  put(s, 101, 52, YELLOW);        // its bottom left
  put(s, 100, 50, WHITE);         // just outside, left
  put(s, 101, 49, WHITE);         // just outside, above
  const std::vector<uint8_t> rgba = icon_scale(s.data(), {101, 50, 3}, 3);
  ASSERT_EQ(rgba.size(), 3u * 3 * 4);
  EXPECT_EQ(pixel(rgba, 3, 0, 0), opaque(LIGHTMAGENTA));
  EXPECT_EQ(pixel(rgba, 3, 2, 0), opaque(LIGHTCYAN));
  EXPECT_EQ(pixel(rgba, 3, 0, 2), opaque(YELLOW));
  EXPECT_EQ(pixel(rgba, 3, 1, 1), opaque(BLACK));
  EXPECT_EQ(pixel(rgba, 3, 2, 2), opaque(BLACK));
}

// Reduced: each icon pixel is the area average of what it covers, also
// where a screen pixel is shared between two icon pixels.
struct reduction_case {
  const char* name;
  int16_t side;
  uint32_t size;
  std::vector<int16_t> row;       // the crop's first row; every row is the same
  std::vector<uint8_t> expected;  // red of the icon's first row
};

TEST(icon_scale, a_reduction_averages_the_area_each_icon_pixel_covers) {
  const std::vector<reduction_case> cases = {
      // Two by two of white and black: half white.
      {"halves", 2, 1, {WHITE, BLACK}, {128}},
      // 3 to 2: the middle pixel counts half in each.
      {"a_shared_pixel", 3, 2, {WHITE, BLACK, BLACK}, {170, 0}},
      {"a_shared_pixel_on_the_right", 3, 2, {BLACK, BLACK, WHITE}, {0, 170}},
      // A one-pixel line in 4 stays as a quarter, not lost between samples.
      {"a_thin_line", 4, 1, {BLACK, WHITE, BLACK, BLACK}, {64}},
  };
  for (const reduction_case& c : cases) {
    SCOPED_TRACE(c.name);
    screen_buffer s = blank_screen();
    for (int y = 0; y < c.side; ++y)
      for (int x = 0; x < c.side; ++x) put(s, 200 + x, 300 + y, c.row[size_t(x)]);
    const std::vector<uint8_t> rgba = icon_scale(s.data(), {200, 300, c.side}, c.size);
    for (uint32_t x = 0; x < c.size; ++x) {
      EXPECT_EQ(pixel(rgba, c.size, x, 0)[0], c.expected[x]) << "x " << x;
      EXPECT_EQ(pixel(rgba, c.size, x, 0)[3], 255) << "x " << x;
    }
  }
}

// Enlarged: a screen pixel covers whole icon pixels; nothing is smeared in
// from beyond the crop at its right and bottom edges.
TEST(icon_scale, an_enlargement_reads_nothing_beyond_the_crop) {
  screen_buffer s = blank_screen();
  put(s, 10, 10, RED);
  put(s, 11, 10, GREEN);
  put(s, 12, 10, WHITE);  // right of the crop
  put(s, 10, 12, WHITE);  // below it
  const std::vector<uint8_t> rgba = icon_scale(s.data(), {10, 10, 2}, 4);
  EXPECT_EQ(pixel(rgba, 4, 1, 0), opaque(RED));
  EXPECT_EQ(pixel(rgba, 4, 2, 0), opaque(GREEN));
  EXPECT_EQ(pixel(rgba, 4, 3, 1), opaque(GREEN));
  EXPECT_EQ(pixel(rgba, 4, 0, 3), opaque(BLACK));
}

}  // namespace
