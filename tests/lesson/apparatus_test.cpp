// SPDX-License-Identifier: GPL-2.0-or-later
// The barrier and the observation screen at their telling positions in the
// three windows, drawn by the script's own preparations.
#include <string>
#include <vector>

#include "lesson_stage.h"

namespace {

struct pixel_case {
  int x, y;
  uint8_t color;
  const char* what;
};

// Uses EXPECT, so one run reports every wrong pixel, each with its surroundings from crop.
void expect_pixels(const std::vector<pixel_case>& cases) {
  for (const pixel_case& c : cases)
    EXPECT_EQ(px(c.x, c.y), c.color) << c.what << " at (" << c.x << ", " << c.y << ")\n"
                                     << crop(c.x, c.y);
}

// Edges are pinned by neighbouring pixels on either side: 228 drawn and 229 clear, 250 clear and
// 251 drawn, which leaves an opening of 22 rows. Both jaws are 181 rows high, 48 to 228 and 251 to
// 431.
TEST(apparatus, whole_barrier_in_the_lesson_window) {
  stage_lesson();
  expect_pixels({
      {116, 48, 0, "upper jaw's end at the slit plane"},
      {116, 47, 7, "above the upper jaw"},
      {116, 228, 0, "upper slit edge"},
      {116, 229, 7, "opening"},
      {116, 250, 7, "opening"},
      {116, 251, 0, "lower slit edge"},
      {116, 431, 0, "lower jaw's end"},
      {116, 432, 7, "below the lower jaw"},
      {115, 100, 7, "left of the slit plane"},
      {134, 100, 0, "back face"},
      {135, 100, 7, "right of the back face"},
      {134, 240, 7, "opening at the back face"},
  });
}

// The jaws lie symmetrically in rows 0 to 439: the slit edges 165 and 274 add up to 439, and so do
// the bevel ends 55 and 384.
TEST(apparatus, slit_window_cut_at_the_scene_viewport) {
  stage_lesson();
  const std::vector<uint8_t> before = screen_copy();
  lesson_scenes[1].prepare();
  expect_pixels({
      {160, 0, 0, "jaw runs off the top"},
      {200, 439, 0, "jaw runs off the bottom"},
      {159, 100, 7, "left of the slit plane"},
      {160, 165, 0, "upper slit edge"},
      {159, 165, 0, "thick slanted edge"},
      {160, 220, 7, "opening"},
      {160, 274, 0, "lower slit edge"},
      {256, 55, 0, "upper bevel end at the back face"},
      {256, 60, 7, "opening at the back face"},
      {256, 379, 7, "opening at the back face"},
      {256, 384, 0, "lower bevel end"},
      {258, 30, 7, "right of the back face"},
  });
  // The rows below the scene's viewport must be as they were before the preparation, which shows
  // that the jaw running off the bottom was cut at row 439.
  EXPECT_TRUE(pixels_match(before, 0, 440, 639, 479));
}

// The scenes are prepared in their order because scene 4 draws its axis over what scene 3 left
// standing.
TEST(apparatus, screen_window_with_screen_and_axis) {
  stage_lesson();
  lesson_scenes[1].prepare();
  // Taken after scene 2, so the comparison at the end covers what scenes 3 and 4 do to the rows
  // from 440 down.
  const std::vector<uint8_t> before = screen_copy();
  lesson_scenes[2].prepare();
  expect_pixels({
      {16, 0, 0, "jaw at the slit plane"},
      {15, 0, 7, "left of the slit plane"},
      {16, 220, 7, "opening on the axis"},
      {326, 0, 0, "thick screen, left"},
      {327, 220, 0, "observation screen"},
      {328, 439, 0, "thick screen, right"},
      {325, 220, 7, "left of the screen"},
      {329, 220, 7, "right of the screen"},
      {400, 220, 7, "no axis before scene 4"},
  });
  // Pixel (400, 220) was background in the list above and must now be drawn, so the axis comes
  // from this preparation.
  lesson_scenes[3].prepare();
  expect_pixels({
      {400, 220, 0, "axis y = 0"},
      {400, 219, 7, "above the axis"},
      {400, 221, 7, "below the axis"},
      {608, 220, 0, "arrow tip"},
      {611, 220, 7, "beyond the tip"},
      {16, 0, 0, "barrier kept: no clear for scene 4"},
  });
  // "Intensität" stands on y = 2 (row 205) from x = 172 (column 552) on.
  EXPECT_GT(count_color(552, 197, 631, 205, 0), 40);
  // The twelve columns before the text must be empty, which fixes its left edge at column 552; the
  // rows reach a little above and below the line.
  EXPECT_EQ(count_color(540, 190, 551, 210, 0), 0);
  EXPECT_TRUE(pixels_match(before, 0, 440, 639, 479));
}

}  // namespace
