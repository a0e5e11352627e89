// SPDX-License-Identifier: GPL-2.0-or-later
// Lines, rectangles, polylines, pixels and elliptic arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "adapter_fixture.h"
#include "bresenham_walk.h"

namespace {

// --- lines ------------------------------------------------------------------------

TEST_F(adapter_on, line_clipped_at_the_viewport_lights_the_same_pixels_inside) {
  // This copy is the expected state of everything outside the viewport, so it has to be taken
  // before the reference line is drawn.
  const std::vector<uint8_t> grey = screen_copy();
  pc::setlinestyle(pc::ADAPTER_LINE_USER, 0xF0F0, pc::ADAPTER_THIN);
  pc::setcolor(5);
  pc::line(3, 7, 96, 40);  // reference, whole
  const std::vector<uint8_t> whole = screen_copy();
  // The fixture leaves the fill colour at 15, so grey has to be chosen before the bar can wipe the
  // reference line. The wipe happens while the viewport still covers the whole screen.
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
  pc::bar(0, 0, 639, 479);
  pc::setviewport(20, 10, 60, 30, 1);
  // Subtracting the viewport's origin puts the line on the same screen pixels as the reference. It
  // enters at x = 20, which is step 17, so the dashes must go on from pattern bit 17 & 15 = 1.
  // Step 20, at x = 23, then falls on clear bit 4 and stays grey, while a pattern restarted at the
  // edge would use set bit 3 and light it.
  pc::line(3 - 20, 7 - 10, 96 - 20, 40 - 10);
  pc::setviewport(0, 0, 639, 479, 1);
  EXPECT_TRUE(pixels_match(whole, 20, 10, 60, 30));
  EXPECT_TRUE(pixels_match_outside(grey, 20, 10, 60, 30));
}

// The extra pixels go across the line only and its ends are not lengthened: the flat line from x =
// 10 leaves (9, 300) grey. Columns 326 to 328 also straddle two groups of eight pixels, because
// 328 is a multiple of 8.
TEST_F(adapter_on, thick_lines_widen_sideways_when_steep_and_up_and_down_when_flat) {
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THICK);
  pc::setcolor(0);
  pc::line(327, 100, 327, 200);
  EXPECT_TRUE(region_is(326, 100, 328, 200, 0));
  EXPECT_EQ(px(325, 150), 7);
  EXPECT_EQ(px(329, 150), 7);
  pc::line(10, 300, 200, 300);
  EXPECT_TRUE(region_is(10, 299, 200, 301, 0));
  EXPECT_EQ(px(9, 300), 7);
  EXPECT_EQ(px(100, 302), 7);
}

TEST_F(adapter_on, user_pattern_draws_its_set_bits_from_the_start_point) {
  // The highest bit belongs to the start point and the pattern repeats every 16 steps. With 0x00FF
  // steps 0 to 7 are clear and 8 to 15 set, so x = 108 .. 115 and 124 .. 131 are lit.
  pc::setlinestyle(pc::ADAPTER_LINE_USER, 0x00FF, pc::ADAPTER_THIN);
  pc::setcolor(10);
  // Copied before the line is drawn, so the expected dashes are written onto plain grey and the
  // gaps are checked as well.
  std::vector<uint8_t> dashes = screen_copy();
  pc::line(100, 50, 131, 50);
  for (int i = 0; i < 32; ++i)
    if (i % 16 >= 8) dashes[50 * 640 + size_t(100 + i)] = 10;
  EXPECT_TRUE(pixels_match(dashes, 100, 50, 131, 50));
}

// A corner lies on two sides. Toggling it once for each would give 7 ^ 15 = 8 and then 8 ^ 15 = 7,
// leaving a grey hole, so the whole rectangle has to toggle a pixel at most once.
TEST_F(adapter_on, xor_rectangle_has_its_corners_and_vanishes_when_drawn_twice) {
  pc::setwritemode(pc::ADAPTER_XOR);
  pc::setcolor(15);
  for (int16_t thickness : {pc::ADAPTER_THIN, pc::ADAPTER_THICK}) {
    pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, thickness);
    pc::rectangle(50, 60, 90, 80);
    EXPECT_EQ(px(50, 60), 7 ^ 15);
    EXPECT_EQ(px(90, 80), 7 ^ 15);
    EXPECT_EQ(px(70, 60), 7 ^ 15);
    if (thickness == pc::ADAPTER_THICK) {
      EXPECT_EQ(px(49, 60), 7 ^ 15);  // the side, widened sideways
      EXPECT_EQ(px(50, 59), 7 ^ 15);  // the top, widened up
    }
    // The same rectangle in the same style toggles the same set of pixels back. The checked box
    // leaves a margin round the figure, so a stray pixel of the widened sides would be found too.
    pc::rectangle(50, 60, 90, 80);
    EXPECT_TRUE(region_is(40, 50, 100, 90, 7));
  }
}

TEST_F(adapter_on, xor_polyline_toggles_its_shared_vertices_once) {
  pc::setwritemode(pc::ADAPTER_XOR);
  pc::setcolor(5);
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THICK);
  // The fourth point repeats the first and closes the triangle, so (200, 200) is both the start
  // and the end of the polyline. All three vertices are shared by two segments and must still read
  // 7 ^ 5 = 2, as if touched once.
  const int16_t triangle[] = {200, 200, 260, 200, 200, 240, 200, 200};
  pc::drawpoly(4, triangle);
  EXPECT_EQ(px(200, 200), 7 ^ 5);
  EXPECT_EQ(px(260, 200), 7 ^ 5);
  EXPECT_EQ(px(200, 240), 7 ^ 5);
  EXPECT_EQ(px(230, 220), 7 ^ 5);  // on the hypotenuse
  pc::drawpoly(4, triangle);
  EXPECT_TRUE(region_is(190, 190, 270, 250, 7));
}

TEST_F(adapter_on, xor_applies_to_lines_but_not_to_bars) {
  pc::setwritemode(pc::ADAPTER_XOR);
  pc::setcolor(5);
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 10);
  pc::bar(10, 10, 20, 20);
  // Under XOR the bar would have left 7 ^ 10 = 13 here. The line that follows does combine, giving
  // 10 ^ 5 = 15.
  EXPECT_EQ(px(15, 15), 10);
  pc::line(10, 15, 20, 15);
  EXPECT_EQ(px(15, 15), 10 ^ 5);
}

TEST_F(adapter_on, lineto_draws_from_the_position_and_ends_at_its_end_point) {
  pc::setcolor(0);
  // The second lineto has no start point of its own: it goes down from (20, 10) only if the first
  // one moved the current position to its end.
  pc::moveto(10, 10);
  pc::lineto(20, 10);
  pc::lineto(20, 15);
  EXPECT_EQ(pc::getx(), 20);
  EXPECT_EQ(pc::gety(), 15);
  EXPECT_TRUE(region_is(10, 10, 20, 10, 0));
  EXPECT_TRUE(region_is(20, 10, 20, 15, 0));
  EXPECT_EQ(px(9, 10), 7);
  EXPECT_EQ(px(20, 16), 7);
}

TEST_F(adapter_on, figures_at_the_viewport_edges_leave_the_outside_untouched) {
  const std::vector<uint8_t> grey = screen_copy();
  pc::setviewport(50, 50, 100, 100, 1);
  pc::setcolor(0);
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THICK);
  pc::rectangle(-20, 10, 30, 80);  // absolute 30,60 .. 80,130
  // In screen coordinates these are (40, 40), (110, 75), (45, 90) and (120, 120). Every vertex
  // lies outside the viewport 50 .. 100, so each segment has to be cut at both ends.
  const int16_t zigzag[] = {-10, -10, 60, 25, -5, 40, 70, 70};
  pc::drawpoly(4, zigzag);
  // These two pixels land on x = 49 and x = 101, the first columns outside the viewport on either
  // side.
  pc::putpixel(-1, 20, 0);
  pc::putpixel(51, 20, 0);
  pc::setviewport(0, 0, 639, 479, 1);
  EXPECT_TRUE(pixels_match_outside(grey, 50, 50, 100, 100));
  EXPECT_TRUE(region_is(50, 59, 80, 61, 0));   // the top side, widened
  EXPECT_TRUE(region_is(79, 60, 81, 100, 0));  // the right side, widened
}

// Writing is limited by the viewport, reading only by the screen. Both take coordinates relative
// to the viewport: getpixel(-1, 5) reads (99, 105), whereas (-200, 5) is x = -100 and (5, 400) is
// y = 500, which do not exist and read as 0.
TEST_F(adapter_on, putpixel_is_clipped_and_getpixel_reads_relative_to_the_viewport) {
  pc::setviewport(100, 100, 199, 199, 1);
  pc::putpixel(-1, 5, 3);
  pc::putpixel(5, 5, 3);
  EXPECT_EQ(px(99, 105), 7);
  EXPECT_EQ(px(105, 105), 3);
  EXPECT_EQ(pc::getpixel(5, 5), 3);
  EXPECT_EQ(pc::getpixel(-1, 5), 7);    // outside the viewport, still on the screen
  EXPECT_EQ(pc::getpixel(-200, 5), 0);  // off the screen
  EXPECT_EQ(pc::getpixel(5, 400), 0);
}

TEST_F(adapter_on, a_line_marks_its_clipped_bounding_box) {
  // The line runs from right to left and upwards, so the box must come out ordered whichever end
  // is given first. marked_by presents what is pending before it draws, which keeps the fixture's
  // full-screen bar out of the result.
  const pc::display_rect thin = marked_by([] { pc::line(30, 25, 10, 20); });
  EXPECT_EQ(thin.x0, 10);
  EXPECT_EQ(thin.y0, 20);
  EXPECT_EQ(thin.x1, 30);
  EXPECT_EQ(thin.y1, 25);
  pc::setviewport(100, 100, 199, 199, 1);
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THICK);
  // On the screen this is row 110 from x = 50 to 150. Thickness adds rows 109 and 111, and the
  // viewport cuts the left end to 100.
  const pc::display_rect clipped = marked_by([] { pc::line(-50, 10, 50, 10); });
  EXPECT_EQ(clipped.x0, 100);
  EXPECT_EQ(clipped.y0, 109);
  EXPECT_EQ(clipped.x1, 150);
  EXPECT_EQ(clipped.y1, 111);
  // Row 90 widens to 89 .. 91 and still does not reach the viewport's first row, 100.
  const pc::display_rect outside = marked_by([] { pc::line(-50, -10, 300, -10); });
  EXPECT_GT(outside.x0, outside.x1);  // nothing visible, nothing marked
}

// Lines along an axis take their own path: each must light what the walk
// does (widened across the line when thick, cut to the viewport) and mark
// exactly that box, in copy and in XOR mode.
TEST_F(adapter_on, lines_along_an_axis_light_and_mark_the_walk_cut_to_the_viewport) {
  struct axis_case {
    const char* what;
    int16_t x1, y1, x2, y2;  // relative to the viewport 100,100 .. 199,199
    bool thick, xor_mode;
  };
  // The cases at the left edge turn on widening before clipping. A centre at -1 is column 99 and
  // widens to 98 .. 100, so column 100 shows; a centre at -2 widens to 97 .. 99 and nothing does.
  const axis_case cases[] = {
      {"vertical, inside", 20, 10, 20, 60, false, false},
      {"vertical upwards, thick", 20, 60, 20, 10, true, false},
      {"vertical across the top and bottom, thick", 40, -30, 40, 150, true, false},
      {"vertical on the left edge, thick: one side cut", 0, 5, 0, 30, true, false},
      {"vertical just left of the viewport, thick: its right side shows", -1, 5, -1, 30, true,
       false},
      {"vertical two left of the viewport, thick: nothing", -2, 5, -2, 30, true, false},
      {"horizontal leftwards across the right edge", 150, 50, 60, 50, false, false},
      {"horizontal on the bottom edge, thick", -10, 99, 30, 99, true, false},
      {"a point, thick: widened up and down", 70, 70, 70, 70, true, false},
      {"vertical, thick, XOR", 30, 20, 30, 40, true, true},
      {"horizontal, XOR", 10, 80, 90, 80, false, true},
  };
  constexpr int VP = 100, VP_END = 199, COLOUR = 5, GREY = 7;
  for (const axis_case& c : cases) {
    SCOPED_TRACE(c.what);
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, GREY);
    pc::bar(0, 0, 639, 479);
    pc::setviewport(VP, VP, VP_END, VP_END, 1);
    pc::setcolor(COLOUR);
    pc::setwritemode(c.xor_mode ? pc::ADAPTER_XOR : pc::ADAPTER_COPY);
    pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, c.thick ? pc::ADAPTER_THICK : pc::ADAPTER_THIN);
    const pc::display_rect marked = marked_by([&] { pc::line(c.x1, c.y1, c.x2, c.y2); });
    pc::setwritemode(pc::ADAPTER_COPY);
    // The full viewport has to be back before the next round, whose grey bar must cover the whole
    // screen.
    pc::setviewport(0, 0, 639, 479, 1);
    // The model: the walk's pixels, a steep line widened sideways, a flat one
    // up and down, those inside the viewport lit.
    std::vector<bool> lit(640 * 480, false);
    // x0 > x1 means an empty box, the same convention marked_by uses, so the two can be compared
    // when nothing is visible.
    pc::display_rect box = {0, 0, -1, -1};
    // The comparison is strict, so equal extents count as flat. A single point has 0 > 0, which is
    // false, and a thick one therefore becomes three pixels one above the other.
    const bool steep = std::abs(c.y2 - c.y1) > std::abs(c.x2 - c.x1);
    const int w = c.thick ? 1 : 0;
    bresenham_walk(VP + c.x1, VP + c.y1, VP + c.x2, VP + c.y2, [&](int, int x, int y) {
      for (int t = -w; t <= w; ++t) {
        const int px_x = steep ? x + t : x, px_y = steep ? y : y + t;
        // Each pixel is tested after widening, not the centre line, so a line just outside the
        // viewport can still light its inner side.
        if (px_x < VP || px_x > VP_END || px_y < VP || px_y > VP_END) continue;
        lit[px_y * 640 + px_x] = true;
        // The first pixel replaces the empty box. Taking the minimum with its initial 0 would pin
        // the top left corner to (0, 0).
        if (box.x0 > box.x1) box = {int16_t(px_x), int16_t(px_y), int16_t(px_x), int16_t(px_y)};
        box = {std::min<int16_t>(box.x0, int16_t(px_x)), std::min<int16_t>(box.y0, int16_t(px_y)),
               std::max<int16_t>(box.x1, int16_t(px_x)), std::max<int16_t>(box.y1, int16_t(px_y))};
      }
    });
    const int toggled = GREY ^ COLOUR;
    int wrong = 0;
    // The scan goes three pixels beyond the viewport on every side, so ink that escapes the
    // clipping by a pixel or two is counted as wrong.
    for (int y = VP - 3; y <= VP_END + 3; ++y)
      for (int x = VP - 3; x <= VP_END + 3; ++x) {
        const int want = lit[y * 640 + x] ? (c.xor_mode ? toggled : COLOUR) : GREY;
        // wrong is incremented only for a mismatch, and the post-increment compares the old count,
        // so the first bad pixel is named and later ones are just counted.
        if (px(int16_t(x), int16_t(y)) != want && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
    if (box.x0 > box.x1) {
      EXPECT_GT(marked.x0, marked.x1);  // nothing visible, nothing marked
      continue;
    }
    EXPECT_EQ(marked.x0, box.x0);
    EXPECT_EQ(marked.y0, box.y0);
    EXPECT_EQ(marked.x1, box.x1);
    EXPECT_EQ(marked.y1, box.y1);
  }
}

// --- arcs -----------------------------------------------------------------------

TEST_F(adapter_on, full_circle_is_symmetric_and_closed) {
  pc::setcolor(0);
  pc::ellipse(320, 240, 0, 360, 50, 50);
  EXPECT_EQ(px(370, 240), 0);
  EXPECT_EQ(px(270, 240), 0);
  EXPECT_EQ(px(320, 190), 0);
  EXPECT_EQ(px(320, 290), 0);
  std::vector<uint8_t> mirrored = screen_copy();
  // Reflection about the centre column maps x to 2 * 320 - x = 640 - x, so the test needs the
  // circle to equal its own mirror image.
  for (int y = 185; y <= 295; ++y)
    for (int x = 265; x <= 375; ++x) mirrored[size_t(y) * 640 + size_t(x)] = px(640 - x, y);
  EXPECT_TRUE(pixels_match(mirrored, 265, 185, 375, 295));
  // With symmetry about both axes, pixels off the axes come in fours, and the four axis points
  // checked above make one more group. A remainder means that a quadrant differs or a pixel is
  // stray.
  EXPECT_EQ(count_color(265, 185, 375, 295, 0) % 4, 0);
}

// The pixels of colour c in the box, and how many 8-connected pieces they make.
int pieces(int x0, int y0, int x1, int y1, uint8_t c) {
  // One byte for each pixel of the box, set once the pixel belongs to a counted piece. The lambda
  // turns screen coordinates into an index, so it may only be called with points inside the box.
  std::vector<uint8_t> seen(size_t((x1 - x0 + 1) * (y1 - y0 + 1)), 0);
  auto at = [&](int x, int y) -> uint8_t& {
    return seen[size_t((y - y0) * (x1 - x0 + 1) + x - x0)];
  };
  int count = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (px(x, y) != c || at(x, y)) continue;
      // A pixel of the colour that no earlier fill reached starts a new piece. The loop below then
      // marks everything connected to it, so the outer scan skips the rest of that piece.
      ++count;
      std::vector<std::pair<int, int>> todo{{x, y}};
      at(x, y) = 1;
      while (!todo.empty()) {
        const auto [qx, qy] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = qx + dx, ny = qy + dy;
            // The bounds test has to come first, because at() would index outside the vector for a
            // neighbour beyond the box.
            if (nx < x0 || nx > x1 || ny < y0 || ny > y1) continue;
            if (px(nx, ny) != c || at(nx, ny)) continue;
            // Marked when pushed rather than when popped, so a pixel with several neighbours in
            // the piece is queued once.
            at(nx, ny) = 1;
            todo.push_back({nx, ny});
          }
      }
    }
  return count;
}

TEST_F(adapter_on, ellipse_outlines_have_no_gaps) {
  pc::setcolor(0);
  const struct {
    int16_t rx, ry;
  } cases[] = {{40, 10}, {10, 40}, {100, 3}, {3, 100}, {2, 7}, {150, 149}, {60, 33}};
  for (const auto& c : cases) {
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
    pc::bar(0, 0, 639, 479);
    pc::ellipse(320, 240, 0, 360, c.rx, c.ry);
    EXPECT_EQ(px(320 + c.rx, 240), 0) << c.rx << "," << c.ry;
    EXPECT_EQ(px(320, 240 - c.ry), 0) << c.rx << "," << c.ry;
    // One 8-connected piece means that neighbouring outline pixels touch at least at a corner.
    // Very flat and very tall shapes such as 100 x 3 and 3 x 100 put this to the test at their
    // sharp tips.
    EXPECT_EQ(pieces(0, 0, 639, 479, 0), 1) << c.rx << "," << c.ry;
  }
}

TEST_F(adapter_on, arcs_run_counter_clockwise_through_zero) {
  pc::setcolor(0);
  // The end is smaller than the start, so the arc runs from 315 up through 360 to 405 degrees, a
  // quarter turn on the right. Read the other way it would cover the remaining 270 degrees and
  // reach the left half.
  pc::ellipse(320, 240, 315, 45, 60, 60);
  EXPECT_EQ(px(380, 240), 0);
  EXPECT_EQ(count_color(0, 0, 319, 479, 0), 0);      // nothing on the left
  EXPECT_EQ(px(320, 180), 7);                        // not up to 90°
  EXPECT_GT(count_color(360, 190, 380, 210, 0), 0);  // near 45° above the axis
}

TEST_F(adapter_on, the_interference_arc_from_277_to_83_degrees_keeps_to_the_right) {
  pc::setcolor(0);
  const int r = 60;
  pc::ellipse(320, 240, 277, 83, r, r);
  EXPECT_EQ(count_color(0, 0, 319, 479, 0), 0);
  EXPECT_EQ(px(320, 240 - r), 7);  // 90° is not reached
  EXPECT_EQ(px(320, 240 + r), 7);  // nor 270°
  EXPECT_EQ(pieces(0, 0, 639, 479, 0), 1);
  // Both ends come within a pixel of their angles.
  for (double degrees : {83.0, -83.0}) {
    const double a = degrees * M_PI / 180;
    // Screen rows grow downwards, so the sine is subtracted. For 83 degrees this gives x = 327 and
    // y = 180; -83 is the same direction as 277 and gives y = 300.
    const int x = int(std::lround(320 + r * std::cos(a))),
              y = int(std::lround(240 - r * std::sin(a)));
    EXPECT_GT(count_color(x - 1, y - 1, x + 1, y + 1, 0), 0) << degrees << "\n" << crop(x, y);
  }
}

TEST_F(adapter_on, arcs_cover_exactly_their_range_of_angles) {
  pc::setcolor(0);
  const int r = 60;
  // The angles to be missed stay at least 20 degrees from either end, about 21 pixels along a
  // circle of radius 60, so the tolerance in reached cannot touch the arc. Equal angles such as
  // 90, 90 mean one direction, while 360 .. 720 is a full turn.
  const struct {
    int16_t start, end;
    std::vector<int> in, out;  // angles in degrees that the arc reaches or misses
  } cases[] = {
      {45, 315, {90, 180, 270}, {0, 20, 340}},   // more than half a turn
      {0, 180, {10, 90, 170}, {200, 270, 340}},  // exactly half a turn
      {-30, 30, {0, 20, 340}, {90, 180, 270}},   // a negative start
      {90, 90, {90}, {60, 120, 270}},            // a single direction
      {0, 360, {0, 90, 180, 270}, {}},           // the full ellipse
      {360, 720, {0, 90, 180, 270}, {}},
  };
  for (const auto& c : cases) {
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
    pc::bar(0, 0, 639, 479);
    pc::ellipse(320, 240, c.start, c.end, r, r);
    auto reached = [&](int degrees) {
      const double a = degrees * M_PI / 180;
      const int x = int(std::lround(320 + r * std::cos(a)));
      const int y = int(std::lround(240 - r * std::sin(a)));
      // The 3 x 3 block round the ideal point allows for a pixel of rounding in the drawn circle.
      return count_color(x - 1, y - 1, x + 1, y + 1, 0) > 0;
    };
    for (int degrees : c.in)
      EXPECT_TRUE(reached(degrees)) << c.start << ".." << c.end << " at " << degrees;
    for (int degrees : c.out)
      EXPECT_FALSE(reached(degrees)) << c.start << ".." << c.end << " at " << degrees;
  }
}

// An arc is the full ellipse's pixels whose parametric angle lies within
// its range, widened by half a degree at either end; the centre, which has
// no angle, belongs to every arc that reaches it. Pixels within a
// millionth of a degree of an end are left to the rounding.
TEST_F(adapter_on, an_arc_is_the_full_ellipse_within_its_range_of_angles) {
  pc::setcolor(0);
  const std::vector<std::pair<int16_t, int16_t>> ranges = {
      {0, 90},   {90, 180},  {180, 270}, {270, 360}, {277, 83}, {45, 315},  {-30, 30},
      {10, 9},   {359, 1},   {0, 180},   {90, 270},  {1, 89},   {91, 269},  {300, 420},
      {-90, 90}, {135, 135}, {89, 91},   {179, 181}, {0, 0},    {269, 271}, {-400, -300}};
  const struct {
    int16_t rx, ry;
    int16_t thickness;
  } shapes[] = {{60, 60, pc::ADAPTER_THIN}, {80, 20, pc::ADAPTER_THIN}, {15, 90, pc::ADAPTER_THIN},
                {1, 1, pc::ADAPTER_THIN},   {0, 6, pc::ADAPTER_THIN},   {40, 40, pc::ADAPTER_THICK},
                {1, 1, pc::ADAPTER_THICK},  {30, 12, pc::ADAPTER_THICK}};
  for (const auto& shape : shapes) {
    pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, shape.thickness);
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
    pc::bar(0, 0, 639, 479);
    const std::vector<uint8_t> grey = screen_copy();
    pc::ellipse(320, 240, 0, 360, shape.rx, shape.ry);
    // Offsets from the centre of the full ellipse's inked pixels. They are collected once per
    // shape, before the grey bar in the range loop wipes the ellipse.
    std::vector<std::pair<int, int>> full;
    for (int y = 100; y <= 380; ++y)
      for (int x = 180; x <= 460; ++x)
        if (px(x, y) == 0) full.push_back({x - 320, y - 240});
    for (const auto& [start, end] : ranges) {
      pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
      pc::bar(0, 0, 639, 479);
      pc::ellipse(320, 240, start, end, shape.rx, shape.ry);
      // Brings s into 0 .. 359 and e to at most 359 degrees past it; % keeps the sign of a
      // negative angle, hence the corrections. 277 .. 83 becomes 277 .. 443 and -400 .. -300
      // becomes 320 .. 420. A full turn such as 0 .. 360 would collapse to 0 .. 0, so ranges must
      // not contain one.
      int s = start % 360, e = end % 360;
      if (s < 0) s += 360;
      if (e < 0) e += 360;
      if (e < s) e += 360;
      // The full ellipse's pixels in the range; those at an end are either.
      std::vector<uint8_t> arc = grey;
      for (const auto& [ox, oy] : full) {
        uint8_t& want = arc[size_t(240 + oy) * 640 + size_t(320 + ox)];
        want = 0;
        if (ox == 0 && oy == 0) continue;
        // Dividing by the radii gives the parametric angle, not the direction seen on the screen.
        // On the 80 x 20 ellipse, offset (57, -14) has u = 0.71 and v = 0.70, about 44.5 degrees,
        // though it lies only 14 degrees above the axis. A radius of 0 is replaced by 1 to avoid
        // dividing by zero.
        const double u = double(ox) / std::max<int>(shape.rx, 1);
        const double v = -double(oy) / std::max<int>(shape.ry, 1);
        double angle = std::atan2(v, u) * 180 / M_PI;  // -180 .. 180
        while (angle < s - 0.5) angle += 360;
        // After the loop the angle is at or past the widened start. For 277 .. 83 the limits are
        // 276.5 and 443.5: a pixel at 80 degrees becomes 440 with 3.5 left and is ink, one at 90
        // becomes 450, 6.5 too far, and stays grey.
        const double from_start = angle - (s - 0.5), to_end = (e + 0.5) - angle;
        if (std::fabs(from_start) < 1e-6 || std::fabs(to_end) < 1e-6 ||
            std::fabs(to_end + 360) < 1e-6)
          want = px(320 + ox, 240 + oy);
        else if (to_end < 0)
          want = 7;
      }
      // The whole screen is compared with an expectation built on grey, so an arc pixel that the
      // full ellipse does not have fails as well.
      ASSERT_TRUE(pixels_match(arc, 0, 0, 639, 479))
          << shape.rx << "x" << shape.ry << " " << start << ".." << end;
    }
  }
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THIN);
}

// A partial arc marks a box around its own pixels, not its ellipse's: every
// pixel it draws lies inside, and a short arc of a large circle marks a
// small part of the circle's box.
TEST_F(adapter_on, a_partial_arc_marks_the_box_of_its_own_pixels) {
  pc::setcolor(0);
  // The arc centred at x = 30320 has its leftmost point at 30320 - 30000 = 320, so a nearly
  // straight piece of it crosses the middle of the screen.
  const struct {
    int16_t cx, cy, start, end, rx, ry, thickness;
  } arcs[] = {
      {320, 240, -45, 45, 150, 150, pc::ADAPTER_THIN},
      {320, 240, -83, 83, 200, 200, pc::ADAPTER_THICK},
      {320, 240, 80, 100, 200, 60, pc::ADAPTER_THIN},
      {320, 240, 170, 370, 90, 180, pc::ADAPTER_THICK},
      {320, 240, 359, 1, 100, 100, pc::ADAPTER_THIN},
      {320, 240, 45, 315, 100, 40, pc::ADAPTER_THIN},
      {320, 240, 0, 90, 1, 1, pc::ADAPTER_THICK},
      {320, 240, 200, 250, 0, 6, pc::ADAPTER_THIN},
      {30320, 240, 175, 185, 30000, 30000, pc::ADAPTER_THICK},  // far beyond 16 bits at its right
      // Degenerate arcs are strokes through the centre, which the ideal
      // ellipse at the end angles is far from: the centre, and 26 pixels of
      // the stroke, went unmarked.
      {0, 0, 0, 0, 4, 0, pc::ADAPTER_THIN},
      {205, 71, 450, 450, 0, 29, pc::ADAPTER_THIN},
      {205, 71, 450, 450, 0, 29, pc::ADAPTER_THICK},
      {320, 240, 30, 60, 200, 1, pc::ADAPTER_THIN},  // flat: far from its angle's ideal point
  };
  for (const auto& c : arcs) {
    pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, c.thickness);
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
    pc::bar(0, 0, 639, 479);
    const std::vector<uint8_t> grey = screen_copy();
    const pc::display_rect box =
        marked_by([&] { pc::ellipse(c.cx, c.cy, c.start, c.end, c.rx, c.ry); });
    SCOPED_TRACE(testing::Message()
                 << c.start << ".." << c.end << " r " << c.rx << "," << c.ry << " marked " << box.x0
                 << "," << box.y0 << " .. " << box.x1 << "," << box.y1);
    // Without this check an arc that drew nothing would pass the comparison below.
    EXPECT_GT(count_color(0, 0, 639, 479, 0), 0);
    ASSERT_TRUE(pixels_match_outside(grey, box.x0, box.y0, box.x1, box.y1));
  }
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THIN);
  pc::bar(0, 0, 639, 479);
  const pc::display_rect quarter = marked_by([] { pc::ellipse(320, 240, 0, 45, 150, 150); });
  // The full circle's box is 301 x 301 pixels. The arc from 0 to 45 degrees needs roughly 45 x
  // 107, well below the limit of 11325, which a box round the whole circle would exceed.
  EXPECT_LE((quarter.x1 - quarter.x0 + 1) * (quarter.y1 - quarter.y0 + 1), 301 * 301 / 8);
}

TEST_F(adapter_on, thick_arcs_are_three_pixels_wide_without_holes) {
  pc::setcolor(0);
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THICK);
  pc::ellipse(320, 240, 0, 360, 40, 40);
  EXPECT_TRUE(region_is(359, 240, 361, 240, 0));
  EXPECT_TRUE(region_is(320, 199, 320, 201, 0));
  // Walking out from the centre in any direction crosses the ring.
  for (int deg = 0; deg < 360; deg += 3) {
    const double a = deg * M_PI / 180;
    int hits = 0;
    // Samples the ray every quarter pixel, adding 0.5 so that the conversion to int rounds to the
    // nearest pixel. Five hits amount to a little over one pixel of ink along the ray, so a hole
    // right through the ring fails.
    for (double r = 36; r <= 44; r += 0.25)
      hits += px(int(320.5 + r * std::cos(a)), int(240.5 - r * std::sin(a))) == 0;
    EXPECT_GE(hits, 5) << deg;
  }
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THIN);
  pc::ellipse(100, 100, 0, 360, 40, 40);
  // Both circles have radius 40 and their boxes do not overlap, so the counts are separate. The
  // thick one must have at least two and a half times the pixels of the thin one.
  EXPECT_GE(count_color(270, 190, 370, 290, 0), 5 * count_color(50, 50, 150, 150, 0) / 2);
}

TEST_F(adapter_on, a_thick_circle_covers_the_band_a_pixel_either_side_of_its_radius) {
  pc::setcolor(0);
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THICK);
  for (int r : {5, 17, 100, 200}) {
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
    pc::bar(0, 0, 639, 479);
    pc::ellipse(320, 240, 0, 360, int16_t(r), int16_t(r));
    // On the band ink, well off it grey, between the two either.
    std::vector<uint8_t> band = screen_copy();
    for (int y = 240 - r - 2; y <= 240 + r + 2; ++y)
      for (int x = 320 - r - 2; x <= 320 + r + 2; ++x) {
        const double d = std::fabs(std::hypot(x - 320, y - 240) - r);
        // The expectation starts as a copy of the screen, so pixels between the two limits keep
        // what was drawn and match either way. For r = 5, offset (3, 4) is exactly on the radius
        // and must be ink, (7, 0) is 2 away and left open, and the centre must be grey.
        if (d <= 1.0) band[size_t(y) * 640 + size_t(x)] = 0;
        if (d >= 2.5) band[size_t(y) * 640 + size_t(x)] = 7;
      }
    ASSERT_TRUE(pixels_match(band, 320 - r - 2, 240 - r - 2, 320 + r + 2, 240 + r + 2))
        << "r " << r;
  }
}

TEST_F(adapter_on, a_thick_arc_covers_the_thin_one) {
  pc::setcolor(0);
  for (const auto& [rx, ry] : {std::pair<int16_t, int16_t>{3, 100}, {100, 3}, {40, 10}, {1, 1}}) {
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
    pc::bar(0, 0, 639, 479);
    pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THIN);
    pc::ellipse(320, 240, 277, 83, rx, ry);
    const std::vector<uint8_t> thin = screen_copy();
    pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THICK);
    pc::ellipse(320, 240, 277, 83, rx, ry);
    std::vector<uint8_t> covered = screen_copy();
    for (size_t p = 0; p < thin.size(); ++p)
      if (thin[p] == 0) covered[p] = 0;
    ASSERT_TRUE(pixels_match(covered, 0, 0, 639, 479)) << rx << "," << ry;
  }
}

TEST_F(adapter_on, zero_radius_arc_is_the_centre) {
  pc::setcolor(15);
  // With both radii 0 the angles make no difference: a thin arc is one pixel even for a partial
  // range.
  pc::ellipse(50, 50, 315, 45, 0, 0);
  EXPECT_EQ(px(50, 50), 15);
  EXPECT_EQ(count_color(40, 40, 60, 60, 15), 1);
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THICK);
  pc::ellipse(100, 50, 0, 360, 0, 0);
  EXPECT_TRUE(region_is(99, 49, 101, 51, 15));  // thick: the 3 x 3 block
  EXPECT_EQ(count_color(90, 40, 110, 60, 15), 9);
}

TEST_F(adapter_on, an_ellipse_with_one_radius_0_is_a_straight_stroke) {
  pc::setcolor(0);
  pc::ellipse(50, 50, 0, 360, 0, 6);
  EXPECT_TRUE(region_is(50, 44, 50, 56, 0));
  // Six pixels on each side of the centre and the centre itself make 13. The count over the larger
  // box rules out ink beside the stroke.
  EXPECT_EQ(count_color(40, 40, 60, 60, 0), 13);
  pc::ellipse(100, 50, 0, 360, 6, 0);
  EXPECT_TRUE(region_is(94, 50, 106, 50, 0));
  EXPECT_EQ(count_color(90, 40, 110, 60, 0), 13);
}

TEST_F(adapter_on, arcs_ignore_the_write_mode_and_keep_to_the_viewport) {
  const std::vector<uint8_t> grey = screen_copy();
  pc::setwritemode(pc::ADAPTER_XOR);
  pc::setcolor(0);
  pc::setviewport(300, 200, 349, 259, 1);
  // The centre is (320, 220) on the screen, so the circle spans 295 .. 345 by 195 .. 245 and
  // crosses the edges at x = 300 and y = 200.
  pc::ellipse(20, 20, 0, 360, 25, 25);  // the left and the top leave the viewport
  pc::ellipse(20, 20, 0, 360, 25, 25);
  pc::setviewport(0, 0, 639, 479, 1);
  // XOR with colour 0 would leave grey 7 unchanged, so reading 0 here shows that the arc was
  // copied.
  EXPECT_EQ(px(345, 220), 0);  // drawn twice, still there
  EXPECT_EQ(px(320, 245), 0);
  EXPECT_TRUE(pixels_match_outside(grey, 300, 200, 349, 259));
}

}  // namespace
