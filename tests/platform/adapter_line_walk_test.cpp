// SPDX-License-Identifier: GPL-2.0-or-later
// Lines and arcs are clipped once per figure, not per pixel. Lines agree
// with a plain model that walks every step and tests every pixel against the
// clip box, on every pixel and on the changed box, whatever the slope,
// clipping, thickness, pattern or write mode; a clipped arc agrees with the
// whole arc inside the viewport.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "adapter_fixture.h"
#include "bresenham_walk.h"

namespace {

struct box {
  int x0, y0, x1, y1;
};

struct model_screen {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(640 * 480, 7);
  std::vector<bool> toggled = std::vector<bool>(640 * 480, false);
  box written = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
};

void model_put(model_screen* s, int x, int y, const box& clip, bool xor_mode, uint8_t color) {
  if (x < clip.x0 || x > clip.x1 || y < clip.y0 || y > clip.y1) return;
  s->written = {std::min(s->written.x0, x), std::min(s->written.y0, y), std::max(s->written.x1, x),
                std::max(s->written.y1, y)};
  const size_t p = size_t(y) * 640 + size_t(x);
  if (!xor_mode) {
    s->pixels[p] = color;
  } else if (!s->toggled[p]) {
    s->toggled[p] = true;
    s->pixels[p] ^= color;
  }
}

void model_line(model_screen* s, int x1, int y1, int x2, int y2, const box& clip, uint16_t bits,
                bool thick, bool xor_mode, uint8_t color) {
  const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  bresenham_walk(x1, y1, x2, y2, [&](int i, int x, int y) {
    if (!(bits & (0x8000u >> (i & 15)))) return;
    model_put(s, x, y, clip, xor_mode, color);
    if (thick) {
      model_put(s, steep ? x - 1 : x, steep ? y : y - 1, clip, xor_mode, color);
      model_put(s, steep ? x + 1 : x, steep ? y : y + 1, clip, xor_mode, color);
    }
  });
}

struct line_case {
  const char* name;
  uint16_t pattern;  // 0xFFFF: solid
  int16_t thickness;
  int16_t mode;
};

TEST_F(adapter_on, clipped_lines_light_the_pixels_of_the_step_by_step_walk) {
  const line_case cases[] = {
      {"solid thin", 0xFFFF, pc::ADAPTER_THIN, pc::ADAPTER_COPY},
      {"solid thick", 0xFFFF, pc::ADAPTER_THICK, pc::ADAPTER_COPY},
      {"dashed thick", 0xF0F0, pc::ADAPTER_THICK, pc::ADAPTER_COPY},
      {"xor thin", 0xFFFF, pc::ADAPTER_THIN, pc::ADAPTER_XOR},
      {"xor thick dotted", 0xCCCC, pc::ADAPTER_THICK, pc::ADAPTER_XOR},
  };
  // A viewport off the screen's edges and the whole screen; end points inside,
  // just outside and far outside, so that lines enter and leave on every side.
  const box viewports[] = {{37, 21, 301, 250}, {0, 0, 639, 479}};
  std::mt19937 rng(13);
  for (const line_case& c : cases) {
    for (const box& vp : viewports) {
      const int spans[] = {30, 400, 2000, 40000};
      for (int round = 0; round < 160; ++round) {
        const int span = spans[round % 4];
        auto coord = [&](int mid) {
          return int16_t(
              std::clamp(mid + int(rng() % uint32_t(2 * span + 1)) - span, -32000, 32000));
        };
        const int16_t x1 = coord(170), y1 = coord(135);
        // Every fourth line is exactly horizontal, vertical or diagonal.
        int16_t x2 = coord(170), y2 = coord(135);
        if (round % 4 == 1) y2 = y1;
        if (round % 4 == 2) x2 = x1;
        if (round % 4 == 3) y2 = int16_t(std::clamp(y1 + (x2 - x1), -32000, 32000));

        pc::setviewport(0, 0, 639, 479, 1);
        pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
        pc::bar(0, 0, 639, 479);
        pc::setviewport(int16_t(vp.x0), int16_t(vp.y0), int16_t(vp.x1), int16_t(vp.y1), 1);
        pc::setlinestyle(c.pattern == 0xFFFF ? pc::ADAPTER_LINE_SOLID : pc::ADAPTER_LINE_USER,
                         c.pattern, c.thickness);
        pc::setwritemode(c.mode);
        pc::setcolor(10);
        const pc::display_rect marked = marked_by([&] { pc::line(x1, y1, x2, y2); });

        model_screen m;
        model_line(&m, vp.x0 + x1, vp.y0 + y1, vp.x0 + x2, vp.y0 + y2, vp, c.pattern,
                   c.thickness == pc::ADAPTER_THICK, c.mode == pc::ADAPTER_XOR, 10);
        const std::string what = std::string(c.name) + " pc::line (" + std::to_string(x1) + "," +
                                 std::to_string(y1) + ")-(" + std::to_string(x2) + "," +
                                 std::to_string(y2) + ") in viewport at " + std::to_string(vp.x0) +
                                 "," + std::to_string(vp.y0);
        const ::testing::AssertionResult walked = pixels_match(m.pixels, 0, 0, 639, 479);
        EXPECT_TRUE(walked) << what;
        if (!walked) return;
        if (m.written.x0 > m.written.x1) {
          EXPECT_GT(marked.x0, marked.x1) << what;
          continue;
        }
        EXPECT_EQ(marked.x0, m.written.x0) << what;
        EXPECT_EQ(marked.y0, m.written.y0) << what;
        EXPECT_EQ(marked.x1, m.written.x1) << what;
        EXPECT_EQ(marked.y1, m.written.y1) << what;
      }
    }
  }
}

}  // namespace

namespace {

// An arc cut by the viewport lights inside it exactly the pixels of the
// whole arc, and nothing outside; thin and thick, whole and partial.
TEST_F(adapter_on, clipped_arcs_light_the_pixels_of_the_whole_arc_inside) {
  struct arc_case {
    int16_t cx, cy, start, end, rx, ry, thickness;
  };
  const arc_case cases[] = {
      {200, 200, 0, 360, 90, 90, pc::ADAPTER_THIN},
      {200, 200, 277, 83, 90, 90, pc::ADAPTER_THICK},
      {150, 260, 315, 45, 140, 70, pc::ADAPTER_THICK},
      {260, 180, 10, 200, 40, 120, pc::ADAPTER_THIN},
      {210, 230, 0, 360, 3, 3, pc::ADAPTER_THICK},
  };
  const box cut = {170, 150, 280, 290};  // through every arc above
  for (const arc_case& c : cases) {
    pc::setviewport(0, 0, 639, 479, 1);
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
    pc::bar(0, 0, 639, 479);
    pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, c.thickness);
    pc::setcolor(5);
    pc::ellipse(c.cx, c.cy, c.start, c.end, c.rx, c.ry);
    const std::vector<uint8_t> whole = screen_copy();
    pc::bar(0, 0, 639, 479);
    const std::vector<uint8_t> grey = screen_copy();
    pc::setviewport(int16_t(cut.x0), int16_t(cut.y0), int16_t(cut.x1), int16_t(cut.y1), 1);
    pc::ellipse(int16_t(c.cx - cut.x0), int16_t(c.cy - cut.y0), c.start, c.end, c.rx, c.ry);
    SCOPED_TRACE(testing::Message() << "arc at " << c.cx << "," << c.cy << " radii " << c.rx << ","
                                    << c.ry << " from " << c.start << " to " << c.end);
    ASSERT_TRUE(pixels_match(whole, cut.x0, cut.y0, cut.x1, cut.y1));
    ASSERT_TRUE(pixels_match_outside(grey, cut.x0, cut.y0, cut.x1, cut.y1));
  }
}

}  // namespace
