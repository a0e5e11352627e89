// SPDX-License-Identifier: GPL-2.0-or-later
// The line clip on its own: which steps of a line's walk a box lets through,
// against a plain model that walks every step of the whole line and tests
// every pixel of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "adapter_line_clip.h"
#include "bresenham_walk.h"

namespace {

struct point {
  int x, y;
};

std::vector<point> walk(int x1, int y1, int x2, int y2) {
  std::vector<point> steps;
  bresenham_walk(x1, y1, x2, y2, [&](int, int x, int y) { steps.push_back({x, y}); });
  return steps;
}

bool in_box(const pc::adapter_clip_box& b, int x, int y) {
  return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1;
}

// The model's answer: the first and last step with a pixel inside, and the
// first and last step with all of its pixels inside; -1 for none.
struct model_clip {
  int64_t first = -1, last = -1, inner_first = -1, inner_last = -1;
  std::vector<point> steps;
  std::vector<bool> whole;  // by step: all of its pixels inside
};

model_clip model(int x1, int y1, int x2, int y2, const pc::adapter_clip_box& b, int w) {
  model_clip m;
  m.steps = walk(x1, y1, x2, y2);
  const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);  // widened sideways
  for (int64_t i = 0; i < int64_t(m.steps.size()); ++i) {
    const point p = m.steps[size_t(i)];
    int inside = 0;
    for (int t = -w; t <= w; ++t) inside += in_box(b, steep ? p.x + t : p.x, steep ? p.y : p.y + t);
    if (inside > 0) {
      if (m.first < 0) m.first = i;
      m.last = i;
    }
    m.whole.push_back(inside == 2 * w + 1);
    if (m.whole.back()) {
      if (m.inner_first < 0) m.inner_first = i;
      m.inner_last = i;
    }
  }
  return m;
}

// The clip agrees with the model, and the steps it has drawn without tests
// are all wholly inside.
::testing::AssertionResult clips_as_model(int x1, int y1, int x2, int y2,
                                          const pc::adapter_clip_box& b, int w) {
  const model_clip m = model(x1, y1, x2, y2, b, w);
  const std::optional<pc::line_clip> c = pc::clip_line(x1, y1, x2, y2, b, w);
  auto fail = [&] {
    return ::testing::AssertionFailure()
           << "line (" << x1 << ", " << y1 << ") - (" << x2 << ", " << y2 << ") w " << w << " box "
           << b.x0 << "," << b.y0 << " .. " << b.x1 << "," << b.y1 << ": model " << m.first << ".."
           << m.last << " inner " << m.inner_first << ".." << m.inner_last;
  };
  if (m.first < 0) {
    if (c) return fail() << ", clip " << c->first << ".." << c->last;
    return ::testing::AssertionSuccess();
  }
  if (!c) return fail() << ", clip none";
  if (c->first != m.first || c->last != m.last)
    return fail() << ", clip " << c->first << ".." << c->last;
  const point a = m.steps[size_t(m.first)], z = m.steps[size_t(m.last)];
  if (c->x1 != a.x || c->y1 != a.y || c->x2 != z.x || c->y2 != z.y)
    return fail() << ", clip ends (" << c->x1 << ", " << c->y1 << ") - (" << c->x2 << ", " << c->y2
                  << ")";
  if (m.inner_first < 0) {
    if (c->inner_first <= c->inner_last)
      return fail() << ", clip inner " << c->inner_first << ".." << c->inner_last;
    return ::testing::AssertionSuccess();
  }
  if (c->inner_first != m.inner_first || c->inner_last != m.inner_last)
    return fail() << ", clip inner " << c->inner_first << ".." << c->inner_last;
  for (int64_t i = m.inner_first; i <= m.inner_last; ++i)
    if (!m.whole[size_t(i)]) return fail() << ", step " << i << " of the inner ones is cut";
  return ::testing::AssertionSuccess();
}

constexpr pc::adapter_clip_box BOX = {10, 20, 50, 40};

TEST(line_clip, cuts_lines_to_the_steps_whose_pixels_reach_the_box) {
  struct clip_case {
    const char* name;
    int x1, y1, x2, y2, w;
    bool visible;
    point from, to;  // the clipped end points, in the line's direction
  };
  const clip_case cases[] = {
      {"wholly inside", 12, 22, 48, 38, 0, true, {12, 22}, {48, 38}},
      {"flat, across", 0, 30, 60, 30, 0, true, {10, 30}, {50, 30}},
      {"flat, right to left", 60, 30, 0, 30, 0, true, {50, 30}, {10, 30}},
      {"steep, across", 30, 0, 30, 99, 0, true, {30, 20}, {30, 40}},
      {"steep, bottom to top", 30, 99, 30, 0, 0, true, {30, 40}, {30, 20}},
      {"on the box's edge", 10, 20, 50, 20, 0, true, {10, 20}, {50, 20}},
      {"a point inside", 25, 25, 25, 25, 0, true, {25, 25}, {25, 25}},
      {"a point outside", 9, 25, 9, 25, 0, false, {}, {}},
      {"above the box", 0, 19, 60, 19, 0, false, {}, {}},
      // Its bounding box meets the clip box's; none of its pixels do.
      {"past the corner", 5, 24, 14, 15, 0, false, {}, {}},
      // Widened up and down, one step of the same line reaches the corner.
      {"past the corner, thick", 5, 24, 14, 15, 1, true, {10, 19}, {10, 19}},
      {"above the box, thick", 0, 19, 60, 19, 1, true, {10, 19}, {50, 19}},
      {"two above the box, thick", 0, 18, 60, 18, 1, false, {}, {}},
      {"beside the box, thick and steep", 51, 0, 51, 99, 1, true, {51, 20}, {51, 40}},
      // A long diagonal from far off the screen.
      {"far ends", -30000, -30000, 30000, 30000, 0, true, {20, 20}, {40, 40}},
  };
  for (const clip_case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<pc::line_clip> r = pc::clip_line(c.x1, c.y1, c.x2, c.y2, BOX, c.w);
    ASSERT_EQ(r.has_value(), c.visible);
    if (c.visible) {
      EXPECT_EQ(r->x1, c.from.x);
      EXPECT_EQ(r->y1, c.from.y);
      EXPECT_EQ(r->x2, c.to.x);
      EXPECT_EQ(r->y2, c.to.y);
    }
    EXPECT_TRUE(clips_as_model(c.x1, c.y1, c.x2, c.y2, BOX, c.w));
  }
}

TEST(line_clip, a_thick_line_in_a_box_too_narrow_for_it_has_no_inner_steps) {
  const pc::adapter_clip_box narrow = {10, 20, 50, 21};  // two rows
  const std::optional<pc::line_clip> r = pc::clip_line(0, 20, 60, 21, narrow, 1);
  ASSERT_TRUE(r.has_value());
  EXPECT_GT(r->inner_first, r->inner_last);
  EXPECT_TRUE(clips_as_model(0, 20, 60, 21, narrow, 1));
}

// Ties in the walk go to the lower offset: on a line of slope 1/2 the step
// at x = 3 lies at y = 1, not at the 2 that rounding the clipped end point
// (3, 1.5) up would give.
TEST(line_clip, a_clipped_line_keeps_the_walk_of_the_whole_line) {
  const pc::adapter_clip_box right_part = {3, 0, 99, 99};
  const std::optional<pc::line_clip> r = pc::clip_line(0, 0, 8, 4, right_part, 0);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->x1, 3);
  EXPECT_EQ(r->y1, 1);
  EXPECT_EQ(r->first, 3);
  EXPECT_TRUE(clips_as_model(0, 0, 8, 4, right_part, 0));
}

TEST(line_clip, random_lines_clip_as_the_walk_of_every_pixel) {
  std::mt19937 rng(20240611);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int n = 0; n < 20000; ++n) {
    // Small boxes, down to a single pixel, and ends around and inside them.
    const int bx = in(0, 40), by = in(0, 40);
    const pc::adapter_clip_box b = {int16_t(bx), int16_t(by), int16_t(bx + in(0, 30)),
                                    int16_t(by + in(0, 30))};
    const int w = in(0, 1);
    ASSERT_TRUE(clips_as_model(in(-40, 110), in(-40, 110), in(-40, 110), in(-40, 110), b, w));
  }
  const pc::adapter_clip_box screen = {0, 0, 639, 479};
  for (int n = 0; n < 300; ++n) {  // long lines from far off the screen
    const int w = in(0, 1);
    ASSERT_TRUE(clips_as_model(in(-5000, 5000), in(-5000, 5000), in(-5000, 5000), in(-5000, 5000),
                               screen, w));
  }
}

}  // namespace
