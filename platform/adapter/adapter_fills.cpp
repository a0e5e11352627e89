// SPDX-License-Identifier: GPL-2.0-or-later
// Filled areas: bars, polygons and the flood fill.
#include <algorithm>
#include <cmath>
#include <vector>

#include <tarvelin/display.h>
#include "adapter_internal.h"
#include "adapter_sink.h"
#include "fill_kernels.h"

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
  sink_mark_area(x0, y0, x1, y1);
}

}  // namespace

void cleardevice() {
  if (!adapter_drawing_allowed()) return;
  sink_clear();
  sink_mark_screen();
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
      sink_cover(x0, y, x1, y);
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
  for (int px = fill_find(n, from, to, true); px <= to;) {
    const int end = fill_find(n, px, to, false);
    seeds.push_back(
        {int16_t(px), int16_t(end - 1), int16_t(ny), int16_t(y), int16_t(x0), int16_t(x1)});
    px = fill_find(n, end, to, true);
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
  if (sink_screen_row(sy)[sx] == wall) return;

  auto row = [&](int ry) { return fill_row_of(sink_screen_row(ry), wall); };
  filled.clear();
  seeds.clear();
  seeds.push_back({int16_t(sx), int16_t(sx), int16_t(sy), -1, 0, -1});
  int bx0 = sx, by0 = sy, bx1 = sx, by1 = sy;
  while (!seeds.empty()) {
    const fill_seed s = seeds.back();
    seeds.pop_back();
    const fill_row r = row(s.y);
    if (!fill_open(r, s.x)) continue;
    const int left = fill_find_left(r, s.x, clip.x0, false) + 1;
    const int right = fill_find(r, s.x_last, clip.x1, false) - 1;
    sink_mark_run(s.y, left, right, FILL_REACHED);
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
  for (const fill_span& f : filled) {
    adapter_fill_span(f.y, f.x0, f.x1);
    sink_cover(f.x0, f.y, f.x1, f.y);
  }
  display_mark(int16_t(bx0), int16_t(by0), int16_t(bx1), int16_t(by1));
}

}  // namespace pc
