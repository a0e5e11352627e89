// SPDX-License-Identifier: GPL-2.0-or-later
// Bars, polygons, fill patterns and the flood fill.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "adapter_fixture.h"

namespace {

TEST_F(adapter_on, bar_accepts_corners_in_either_order_and_draws_no_outline) {
  pc::setcolor(0);
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 5);
  pc::bar(40, 30, 20, 10);
  EXPECT_TRUE(region_is(20, 10, 40, 30, 5));
  EXPECT_EQ(px(19, 20), 7);
  EXPECT_EQ(px(41, 20), 7);
}

TEST_F(adapter_on, bar_is_clipped_to_the_viewport_and_marks_only_that) {
  pc::setviewport(100, 100, 199, 199, 1);
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 5);
  const pc::display_rect r = marked_by([] { pc::bar(-20, 50, 300, 60); });
  pc::setviewport(0, 0, 639, 479, 1);
  EXPECT_TRUE(region_is(100, 150, 199, 160, 5));
  EXPECT_EQ(px(99, 155), 7);
  EXPECT_EQ(px(200, 155), 7);
  EXPECT_EQ(r.x0, 100);
  EXPECT_EQ(r.y0, 150);
  EXPECT_EQ(r.x1, 199);
  EXPECT_EQ(r.y1, 160);
}

TEST_F(adapter_on, fillpoly_fills_then_outlines_in_the_drawing_colour) {
  pc::setcolor(0);
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 10);
  const int16_t triangle[] = {100, 100, 140, 100, 100, 140, 100, 100};
  pc::fillpoly(4, triangle);
  EXPECT_EQ(px(110, 110), 10);
  EXPECT_EQ(px(120, 100), 0);  // outline
  EXPECT_EQ(px(100, 120), 0);
  EXPECT_EQ(px(130, 130), 7);  // outside the hypotenuse
  const int16_t flat[] = {10, 200, 50, 200, 90, 200};
  pc::fillpoly(3, flat);  // degenerate: only its outline
  EXPECT_EQ(px(50, 200), 0);
  const int16_t slanted[] = {10, 300, 30, 320, 50, 340};
  pc::fillpoly(3, slanted);
  EXPECT_EQ(px(30, 320), 0);
  EXPECT_EQ(px(31, 320), 7);
}

// An open point list is outlined closed, exactly as drawpoly outlines the
// closed list, in copy and in XOR mode (where the vertex that closes the
// list must not be toggled twice).
TEST_F(adapter_on, fillpoly_outlines_an_open_list_as_drawpoly_the_closed_one) {
  const int16_t open_list[] = {300, 60, 380, 90, 320, 170};
  const int16_t closed_list[] = {300, 60, 380, 90, 320, 170, 300, 60};
  for (int16_t mode : {pc::ADAPTER_COPY, pc::ADAPTER_XOR}) {
    std::vector<uint8_t> open_picture;
    for (int closed = 0; closed < 2; ++closed) {
      pc::setwritemode(pc::ADAPTER_COPY);
      pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
      pc::bar(0, 0, 639, 479);
      pc::setwritemode(mode);
      pc::setcolor(5);
      pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 10);
      if (closed)
        pc::fillpoly(4, closed_list);
      else
        pc::fillpoly(3, open_list);
      if (!closed) open_picture = screen_copy();
    }
    EXPECT_TRUE(pixels_match(open_picture, 0, 0, 639, 479)) << "write mode " << mode;
    const uint8_t outline = mode == pc::ADAPTER_XOR ? 10 ^ 5 : 5;
    EXPECT_EQ(px(310, 115), outline) << "the closing edge, mode " << mode << "\n" << crop(310, 115);
    EXPECT_EQ(px(300, 60), outline) << "the first vertex, mode " << mode << "\n" << crop(300, 60);
  }
}

TEST_F(adapter_on, fillpoly_at_the_viewport_edge_leaves_the_outside_untouched) {
  const std::vector<uint8_t> grey = screen_copy();
  pc::setviewport(100, 100, 199, 199, 1);
  pc::setcolor(0);
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 10);
  const int16_t square[] = {-30, -30, 50, -30, 50, 50, -30, 50, -30, -30};
  pc::fillpoly(5, square);
  pc::setviewport(0, 0, 639, 479, 1);
  EXPECT_TRUE(region_is(100, 100, 149, 149, 10));
  EXPECT_TRUE(region_is(150, 100, 150, 150, 0));
  EXPECT_TRUE(region_is(100, 150, 150, 150, 0));
  EXPECT_TRUE(pixels_match_outside(grey, 100, 100, 150, 150));
}

TEST_F(adapter_on, user_fill_pattern_is_aligned_to_the_screen) {
  const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  pc::setfillpattern(checker, 5);
  pc::bar(8, 8, 15, 9);
  EXPECT_EQ(px(8, 8), 5);
  EXPECT_EQ(px(9, 8), 0);
  EXPECT_EQ(px(8, 9), 0);
  EXPECT_EQ(px(9, 9), 5);
  pc::fill_settings fill;
  pc::getfillsettings(&fill);
  EXPECT_EQ(fill.pattern, pc::ADAPTER_FILL_USER);
  EXPECT_EQ(fill.color, 5);
  uint8_t back[8];
  pc::getfillpattern(back);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(back[i], checker[i]);
}

TEST_F(adapter_on, predefined_patterns_are_aligned_to_the_screen) {
  for (int16_t pattern = 2; pattern <= 11; ++pattern) {
    pc::setfillstyle(pattern, 5);
    pc::bar(8, 8, 15, 15);        // one pattern cell, aligned
    pc::bar(203, 101, 230, 130);  // anywhere else
    std::vector<uint8_t> tiled = screen_copy();
    for (int y = 101; y <= 130; ++y)
      for (int x = 203; x <= 230; ++x)
        tiled[size_t(y) * 640 + size_t(x)] = px(8 + x % 8, 8 + y % 8);
    ASSERT_TRUE(pixels_match(tiled, 203, 101, 230, 130)) << "pattern " << pattern;
    EXPECT_GT(count_color(8, 8, 15, 15, 5), 0) << pattern;  // both colours show
    EXPECT_GT(count_color(8, 8, 15, 15, 0), 0) << pattern;
  }
}

TEST_F(adapter_on, the_empty_fill_paints_the_background_colour) {
  pc::setfillstyle(pc::ADAPTER_FILL_EMPTY, 12);
  pc::bar(10, 10, 20, 20);
  EXPECT_TRUE(region_is(10, 10, 20, 20, 0));
}

TEST_F(adapter_on, bar3d_draws_the_front_face_its_outline_and_the_depth) {
  pc::setcolor(0);
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 10);
  pc::bar3d(100, 100, 140, 140, 10, 1);
  EXPECT_EQ(px(120, 120), 10);  // face
  EXPECT_EQ(px(100, 120), 0);   // outline
  EXPECT_EQ(px(140, 120), 0);
  EXPECT_EQ(px(150, 120), 0);  // the right side, depth 10 up and to the right
  EXPECT_EQ(px(145, 135), 0);  // from the bottom right corner
  EXPECT_EQ(px(120, 90), 0);   // the top face
  EXPECT_EQ(px(120, 95), 7);
  pc::bar3d(200, 100, 240, 140, 10, 0);
  EXPECT_EQ(px(250, 120), 0);  // a side
  EXPECT_EQ(px(220, 90), 7);   // but no top
  pc::bar3d(300, 100, 340, 140, 0, 1);
  EXPECT_EQ(px(341, 120), 7);  // no depth: the front face alone
}

TEST_F(adapter_on, floodfill_spreads_to_direct_neighbours_only) {
  pc::setcolor(8);
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THIN);
  pc::rectangle(100, 100, 140, 140);
  pc::line(100, 100, 140, 140);  // a one-pixel diagonal splits the square
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 15);
  pc::floodfill(130, 110, 8);
  EXPECT_EQ(px(130, 110), 15);
  EXPECT_EQ(px(139, 101), 15);
  EXPECT_EQ(px(110, 130), 7);  // the other half stays
  EXPECT_EQ(px(99, 120), 7);   // outside
}

TEST_F(adapter_on, floodfill_of_the_whole_screen_with_a_pattern_terminates) {
  const uint8_t stripes[8] = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};
  pc::setfillpattern(stripes, 7);  // reproduces the background in half the rows
  pc::floodfill(320, 240, 3);
  EXPECT_EQ(px(0, 0), 7);
  EXPECT_EQ(px(639, 1), 0);
  EXPECT_EQ(px(639, 478), 7);
}

TEST_F(adapter_on, floodfill_in_the_colour_of_the_region_terminates) {
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
  const pc::display_rect r = marked_by([] { pc::floodfill(320, 240, 3); });
  EXPECT_TRUE(region_is(0, 0, 639, 479, 7));
  EXPECT_EQ(r.x0, 0);
  EXPECT_EQ(r.y1, 479);
}

TEST_F(adapter_on, floodfill_of_a_maze_goes_round_every_corner) {
  // A comb of walls open at alternating ends: the fill has to turn back and
  // forth; a scan-line fill that misses a turn leaves a tooth empty.
  pc::setcolor(8);
  pc::rectangle(0, 0, 100, 100);
  for (int16_t x = 10; x < 100; x += 10) pc::line(x, x % 20 ? 1 : 10, x, x % 20 ? 90 : 99);
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 2);
  pc::floodfill(5, 50, 8);
  EXPECT_EQ(count_color(1, 1, 99, 99, 7), 0);
}

TEST_F(adapter_on, floodfill_stays_inside_the_viewport) {
  pc::setviewport(100, 100, 199, 199, 1);
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 2);
  pc::floodfill(50, 50, 15);
  pc::setviewport(0, 0, 639, 479, 1);
  EXPECT_TRUE(region_is(100, 100, 199, 199, 2));
  EXPECT_EQ(px(99, 150), 7);
  EXPECT_EQ(px(200, 150), 7);
}

TEST_F(adapter_on, floodfill_from_a_border_pixel_or_outside_the_viewport_fills_nothing) {
  pc::setcolor(8);
  pc::rectangle(10, 10, 30, 30);
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 2);
  pc::floodfill(10, 20, 8);  // on the border
  pc::setviewport(100, 100, 199, 199, 1);
  pc::floodfill(-5, 50, 8);   // left of the viewport
  pc::floodfill(50, 150, 8);  // below it
  pc::setviewport(0, 0, 639, 479, 1);
  EXPECT_EQ(count_color(0, 0, 639, 479, 2), 0);
}

}  // namespace

namespace {

void floodfill_matches_a_plain_search(int scatter) {
  std::mt19937 rng(7);
  const int vx0 = 13, vy0 = 9, vx1 = 301, vy1 = 203;
  for (int i = 0; i < scatter; ++i) pc::putpixel(int16_t(rng() % 330), int16_t(rng() % 230), 8);
  const uint8_t pattern[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
  const struct {
    int seed_x, seed_y;
    uint8_t color;
  } fills[] = {{100, 100, 5}, {100, 100, 10}, {280, 15, 3}, {20, 190, 8}};
  pc::setviewport(vx0, vy0, vx1, vy1, 1);
  for (const auto& f : fills) {
    const std::vector<uint8_t> before = screen_copy();
    // The reference: breadth first from the seed over the screen as it was.
    std::vector<bool> reach(640 * 480, false);
    std::vector<int> queue;
    const int seed = (vy0 + f.seed_y) * 640 + vx0 + f.seed_x;
    if (before[size_t(seed)] != 8) {
      reach[size_t(seed)] = true;
      queue.push_back(seed);
    }
    for (size_t q = 0; q < queue.size(); ++q) {
      const int x = queue[q] % 640, y = queue[q] / 640;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& n : next) {
        if (n[0] < vx0 || n[0] > vx1 || n[1] < vy0 || n[1] > vy1) continue;
        const int p = n[1] * 640 + n[0];
        if (reach[size_t(p)] || before[size_t(p)] == 8) continue;
        reach[size_t(p)] = true;
        queue.push_back(p);
      }
    }
    ASSERT_GT(queue.size(), 1000u)
        << "the fill from " << f.seed_x << "," << f.seed_y << " should cover a large area";
    pc::setfillpattern(pattern, f.color);
    pc::floodfill(int16_t(f.seed_x), int16_t(f.seed_y), 8);
    std::vector<uint8_t> filled = before;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const size_t p = size_t(y) * 640 + size_t(x);
        if (reach[p]) filled[p] = (pattern[y & 7] >> (7 - (x & 7))) & 1 ? f.color : 0;
      }
    ASSERT_TRUE(pixels_match(filled, 0, 0, 639, 479))
        << "fill from " << f.seed_x << "," << f.seed_y;
  }
}

}  // namespace

// A random scatter of border pixels in a viewport that leaves odd columns at
// both sides, filled with a pattern that repeats the border colour: the fill
// must reach exactly the pixels a plain 4-connected search from the seed
// reaches, fill by fill, with nothing left over from the fill before. A dense
// scatter gives short spans and many turns, a sparse one spans long enough
// to be searched many pixels a step, with their ends anywhere in a step.
TEST_F(adapter_on, floodfill_reaches_what_a_plain_search_reaches_fill_after_fill) {
  for (const int scatter : {12000, 1500}) {
    SCOPED_TRACE(scatter);
    pc::setviewport(0, 0, 639, 479, 1);
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
    pc::bar(0, 0, 639, 479);
    floodfill_matches_a_plain_search(scatter);
  }
}
