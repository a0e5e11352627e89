// Lines are clipped once per line; a plain model that walks every step and
// tests every pixel against the clip box must agree with them on every pixel
// and on the changed box, whatever the slope, clipping, thickness, pattern or
// write mode.
#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "adapter_fixture.h"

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
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool steep = dy > dx;
  int err = dx - dy, x = x1, y = y1;
  for (int i = 0;; ++i) {
    if (bits & (0x8000u >> (i & 15))) {
      model_put(s, x, y, clip, xor_mode, color);
      if (thick) {
        model_put(s, steep ? x - 1 : x, steep ? y : y - 1, clip, xor_mode, color);
        model_put(s, steep ? x + 1 : x, steep ? y : y + 1, clip, xor_mode, color);
      }
    }
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

struct line_case {
  const char* name;
  uint16_t pattern;  // 0xFFFF: solid
  int16_t thickness;
  int16_t mode;
};

TEST_F(adapter_on, clipped_lines_light_the_pixels_of_the_step_by_step_walk) {
  const line_case cases[] = {
      {"solid thin", 0xFFFF, ADAPTER_THIN, ADAPTER_COPY},
      {"solid thick", 0xFFFF, ADAPTER_THICK, ADAPTER_COPY},
      {"dashed thick", 0xF0F0, ADAPTER_THICK, ADAPTER_COPY},
      {"xor thin", 0xFFFF, ADAPTER_THIN, ADAPTER_XOR},
      {"xor thick dotted", 0xCCCC, ADAPTER_THICK, ADAPTER_XOR},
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

        setviewport(0, 0, 639, 479, 1);
        setfillstyle(ADAPTER_FILL_SOLID, 7);
        bar(0, 0, 639, 479);
        setviewport(int16_t(vp.x0), int16_t(vp.y0), int16_t(vp.x1), int16_t(vp.y1), 1);
        setlinestyle(c.pattern == 0xFFFF ? ADAPTER_LINE_SOLID : ADAPTER_LINE_USER, c.pattern,
                     c.thickness);
        setwritemode(c.mode);
        setcolor(10);
        const display_rect marked = marked_by([&] { line(x1, y1, x2, y2); });

        model_screen m;
        model_line(&m, vp.x0 + x1, vp.y0 + y1, vp.x0 + x2, vp.y0 + y2, vp, c.pattern,
                   c.thickness == ADAPTER_THICK, c.mode == ADAPTER_XOR, 10);
        const std::string what = std::string(c.name) + " line (" + std::to_string(x1) + "," +
                                 std::to_string(y1) + ")-(" + std::to_string(x2) + "," +
                                 std::to_string(y2) + ") in viewport at " + std::to_string(vp.x0) +
                                 "," + std::to_string(vp.y0);
        const uint8_t* screen = adapter_screen();
        const auto wrong =
            std::mismatch(m.pixels.begin(), m.pixels.end(), screen).first - m.pixels.begin();
        if (wrong != long(m.pixels.size())) {
          const int x = int(wrong % 640), y = int(wrong / 640);
          ADD_FAILURE() << what << ": first wrong pixel at " << x << "," << y << ": expected "
                        << int(m.pixels[size_t(wrong)]) << "\n"
                        << crop(x, y);
          return;
        }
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
