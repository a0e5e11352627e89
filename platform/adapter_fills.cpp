// SPDX-License-Identifier: GPL-2.0-or-later
// Filled areas: bars, polygons and the flood fill.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/adapter_internal.h"
#include "platform/display.h"

namespace pc {

namespace {

// Fills the absolute rectangle, clipped, with the fill setting.
void fill_rect(int x0, int y0, int x1, int y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  const adapter_clip_box clip = adapter_clip();
  x0 = std::max<int>(x0, clip.x0);
  y0 = std::max<int>(y0, clip.y0);
  x1 = std::min<int>(x1, clip.x1);
  y1 = std::min<int>(y1, clip.y1);
  if (x0 > x1 || y0 > y1) return;
  for (int y = y0; y <= y1; ++y) adapter_fill_span(int16_t(y), int16_t(x0), int16_t(x1));
  display_mark(int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1));
}

}  // namespace

void cleardevice() {
  if (!adapter_drawing_allowed()) return;
  std::memset(adapter_fb, 0, sizeof adapter_fb);
  display_mark(0, 0, ADAPTER_SCREEN_WIDTH - 1, ADAPTER_SCREEN_HEIGHT - 1);
  adapter.cp_x = 0;
  adapter.cp_y = 0;
}

void bar(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (!adapter_drawing_allowed()) return;
  fill_rect(adapter.vp.left + left, adapter.vp.top + top, adapter.vp.left + right,
            adapter.vp.top + bottom);
}

void bar3d(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t depth,
           int16_t top_flag) {
  if (!adapter_drawing_allowed()) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  bar(left, top, right, bottom);
  rectangle(left, top, right, bottom);
  if (depth <= 0) return;
  // The side and the top face recede up and to the right.
  line(right, bottom, int16_t(right + depth), int16_t(bottom - depth));
  line(int16_t(right + depth), int16_t(bottom - depth), int16_t(right + depth),
       int16_t(top - depth));
  if (top_flag) {
    line(right, top, int16_t(right + depth), int16_t(top - depth));
    line(left, top, int16_t(left + depth), int16_t(top - depth));
    line(int16_t(left + depth), int16_t(top - depth), int16_t(right + depth), int16_t(top - depth));
  }
}

void fillpoly(int16_t count, const int16_t* points) {
  if (!adapter_drawing_allowed()) return;
  if (count < 2) return;
  const adapter_clip_box clip = adapter_clip();
  int ymin = INT32_MAX, ymax = INT32_MIN;
  for (int16_t i = 0; i < count; ++i) {
    ymin = std::min<int>(ymin, adapter.vp.top + points[2 * i + 1]);
    ymax = std::max<int>(ymax, adapter.vp.top + points[2 * i + 1]);
  }
  ymin = std::max<int>(ymin, clip.y0);
  ymax = std::min<int>(ymax, clip.y1);
  static std::vector<double> crossings;
  int xmin_drawn = INT32_MAX, xmax_drawn = INT32_MIN;
  // Even-odd rule at pixel centres; the closing edge is implied.
  for (int y = ymin; y <= ymax; ++y) {
    crossings.clear();
    for (int16_t i = 0; i < count; ++i) {
      const int16_t j = int16_t((i + 1) % count);
      const double xa = adapter.vp.left + points[2 * i], ya = adapter.vp.top + points[2 * i + 1];
      const double xb = adapter.vp.left + points[2 * j], yb = adapter.vp.top + points[2 * j + 1];
      if ((ya <= y && y < yb) || (yb <= y && y < ya))
        crossings.push_back(xa + (y - ya) * (xb - xa) / (yb - ya));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      int x0 = int(std::ceil(crossings[k])), x1 = int(std::floor(crossings[k + 1]));
      x0 = std::max<int>(x0, clip.x0);
      x1 = std::min<int>(x1, clip.x1);
      if (x0 > x1) continue;
      adapter_fill_span(int16_t(y), int16_t(x0), int16_t(x1));
      xmin_drawn = std::min(xmin_drawn, x0);
      xmax_drawn = std::max(xmax_drawn, x1);
    }
  }
  if (xmin_drawn <= xmax_drawn)
    display_mark(int16_t(xmin_drawn), int16_t(ymin), int16_t(xmax_drawn), int16_t(ymax));
  // The fill closes the polygon, and so does its outline.
  static std::vector<int16_t> closed;
  closed.assign(points, points + 2 * count);
  closed.push_back(points[0]);
  closed.push_back(points[1]);
  drawpoly(int16_t(count + 1), closed.data());
}

namespace {

constexpr uint64_t ONES = 0x0101010101010101u;
constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Fu;

uint64_t load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// 0x80 in each byte of v that is 0, exactly (no borrow between bytes).
uint64_t zero_bytes(uint64_t v) { return ~(((v & LOW7) + LOW7) | v | LOW7); }

// The top bit of a pixel byte, free since colours take four bits: the flood
// fill marks the pixels it has reached with it and fills them when it knows
// them all, so the map needs no memory of its own and no clearing.
constexpr uint8_t REACHED = 0x80;

// The flood fill's view of one row: a pixel is open while it is not the
// border colour and the fill has not reached it yet.
struct fill_row {
  const uint8_t* pixels;
  uint64_t wall;  // the border colour in every byte

  // 0x80 in each byte of the eight pixels from x that are not open.
  uint64_t blocked8(int x) const {
    const uint64_t v = load8(pixels + x);
    return zero_bytes(v ^ wall) | (v & ONES * REACHED);
  }
  // One bit a pixel for the sixteen pixels from x, the first in bit 0: those not open.
  uint32_t blocked16(int x) const {
#if defined(__SSE2__)
    // The border colour compares to 0xFF and a reached pixel has its top bit:
    // the top bits say it all.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
    return uint32_t(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(wall))), v)));
#else
    constexpr uint64_t GATHER = 0x0102040810204080u;  // byte j's bit 0 to bit 56 + j
    return uint32_t((blocked8(x) >> 7) * GATHER >> 56) |
           uint32_t((blocked8(x + 8) >> 7) * GATHER >> 56) << 8;
#endif
  }
  bool open(int x) const { return pixels[x] != uint8_t(wall) && !(pixels[x] & REACHED); }

  // The first x in from..to whose openness is `want`; to + 1 when none.
  int find(int from, int to, bool want) const {
    int x = from;
    for (; x + 15 <= to; x += 16) {
      const uint32_t hit = want ? ~blocked16(x) & 0xFFFF : blocked16(x);
      if (hit != 0) return x + std::countr_zero(hit);
    }
    for (; x + 7 <= to; x += 8) {
      const uint64_t hit = want ? ~blocked8(x) & (ONES << 7) : blocked8(x);
      if (hit != 0) return x + std::countr_zero(hit) / 8;
    }
    while (x <= to && open(x) != want) ++x;
    return x;
  }
  // The last x in from..to (from >= to) going left whose openness is `want`; to - 1 when none.
  int find_left(int from, int to, bool want) const {
    int x = from;
    for (; x - 15 >= to; x -= 16) {
      const uint32_t hit = want ? ~blocked16(x - 15) & 0xFFFF : blocked16(x - 15);
      if (hit != 0) return x - std::countl_zero(hit << 16);
    }
    for (; x - 7 >= to; x -= 8) {
      const uint64_t hit = want ? ~blocked8(x - 7) & (ONES << 7) : blocked8(x - 7);
      if (hit != 0) return x - std::countl_zero(hit) / 8;
    }
    while (x >= to && open(x) != want) --x;
    return x;
  }
};

// A plain loop, which the compiler turns into the widest stores there are.
void mark_reached(uint8_t* row, int x0, int x1) {
  for (int x = x0; x <= x1; ++x) row[x] |= REACHED;
}

struct fill_span {
  int16_t y, x0, x1;
};

std::vector<fill_span> filled;  // the spans reached, to fill at the end
struct fill_seed {
  // Pixels x..x_last of row y were open when the seed was found: since a
  // span always takes all the open pixels it touches, they still are
  // exactly when x is.
  int16_t x, x_last, y;
  int16_t from_y, from_x0, from_x1;  // the span whose neighbour it is, filled already
};
std::vector<fill_seed> seeds;  // pixels whose spans are still to fill

// A seed for every run of open pixels of row ny within from..to, found
// beside the span y, x0..x1.
void push_runs(const fill_row& n, int from, int to, int ny, int y, int x0, int x1) {
  for (int px = n.find(from, to, true); px <= to;) {
    const int end = n.find(px, to, false);
    seeds.push_back(
        {int16_t(px), int16_t(end - 1), int16_t(ny), int16_t(y), int16_t(x0), int16_t(x1)});
    px = n.find(end, to, true);
  }
}

}  // namespace

// Spans with a mark of their own: filled pixels may keep their colour (or get
// the border colour through a pattern), so the colour alone cannot tell what
// is done. The cost follows the area filled, never the screen.
void floodfill(int16_t x, int16_t y, int16_t border) {
  if (!adapter_drawing_allowed()) return;
  const adapter_clip_box clip = adapter_clip();
  const int sx = adapter.vp.left + x, sy = adapter.vp.top + y;
  if (sx < clip.x0 || sx > clip.x1 || sy < clip.y0 || sy > clip.y1) return;
  const uint8_t wall = uint8_t(border & 0x0F);
  if (adapter_fb[sy][sx] == wall) return;

  auto row = [&](int ry) { return fill_row{adapter_fb[ry], ONES * wall}; };
  filled.clear();
  seeds.clear();
  seeds.push_back({int16_t(sx), int16_t(sx), int16_t(sy), -1, 0, -1});
  int bx0 = sx, by0 = sy, bx1 = sx, by1 = sy;
  while (!seeds.empty()) {
    const fill_seed s = seeds.back();
    seeds.pop_back();
    const fill_row r = row(s.y);
    if (!r.open(s.x)) continue;
    const int left = r.find_left(s.x, clip.x0, false) + 1;
    const int right = r.find(s.x_last, clip.x1, false) - 1;
    mark_reached(adapter_fb[s.y], left, right);
    filled.push_back({s.y, int16_t(left), int16_t(right)});
    bx0 = std::min(bx0, left);
    bx1 = std::max(bx1, right);
    by0 = std::min<int>(by0, s.y);
    by1 = std::max<int>(by1, s.y);
    // Only the four direct neighbours count: look straight above and below the span.
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < clip.y0 || ny > clip.y1) continue;
      const fill_row n = row(ny);
      // The span this one grew from is all visited: only beyond its ends
      // can that row hold open pixels.
      int from = left, to = right;
      if (ny == s.from_y) {
        if (left >= s.from_x0)
          from = std::max(left, s.from_x1 + 1);
        else
          to = s.from_x0 - 1;  // and beyond its right end below, if the span reaches there
      }
      push_runs(n, from, to, ny, s.y, left, right);
      if (ny == s.from_y && left < s.from_x0 && right > s.from_x1)
        push_runs(n, s.from_x1 + 1, right, ny, s.y, left, right);
    }
  }
  for (const fill_span& f : filled) adapter_fill_span(f.y, f.x0, f.x1);
  display_mark(int16_t(bx0), int16_t(by0), int16_t(bx1), int16_t(by1));
}

}  // namespace pc
