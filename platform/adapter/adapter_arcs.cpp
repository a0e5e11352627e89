// SPDX-License-Identifier: GPL-2.0-or-later
// Elliptic arcs and ellipses, written through the pixel sink.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "adapter_internal.h"
#include "adapter_sink.h"

namespace pc {

namespace {

enum class arc_side : uint8_t { test, all, none };

struct arc_range {
  bool full;      // the whole ellipse: no angle test
  bool reflex;    // more than half a turn: the pixel must not lie in the gap
  double sx, sy;  // direction of the start angle, half a degree before it
  double ex, ey;  // direction of the end angle, half a degree after it
  // Per quadrant, by arc_quadrant: whether all its pixels are on the arc,
  // none, or each must be tested.
  arc_side quadrant[4];
};

// 0: right and up (0 to 90 degrees), 1: left and up, 2: right and down,
// 3: left and down; a pixel on an axis counts with either neighbour.
int arc_quadrant(int ox, int oy) { return (oy > 0 ? 2 : 0) | (ox < 0 ? 1 : 0); }

struct arc_context {
  int cx, cy;  // centre, absolute screen pixels
  int rx, ry;  // radii in pixels, not negative
  arc_range range;
  // The end directions scaled by the radii, so that the cross products take
  // the pixel's offsets as they are (see on_arc).
  double start_x, start_y, end_x, end_y;
  adapter_clip_box clip;
  bool inside;  // the whole ellipse lies in the clip box: its pixels need no test
};

// The pixel's parametric angle decides, so that an arc of a flat ellipse
// ends where the caller's angle meets the circle it was scaled from. The
// angle is compared through cross products with the two end directions: no
// trigonometry per pixel.
// The pixel's direction on the unit circle is (ox / rx, -oy / ry); the cross
// products are taken multiplied by rx * ry, which keeps their signs and
// needs no division.
bool on_arc(const arc_context& a, int ox, int oy) {
  const arc_range& r = a.range;
  if (r.full) return true;
  const bool after_start = -oy * a.start_x - ox * a.start_y >= 0;  // counter-clockwise of the start
  const bool before_end = ox * a.end_y + oy * a.end_x >= 0;        // clockwise of the end
  return r.reflex ? (after_start || before_end) : (after_start && before_end);
}

arc_range arc_angles(int16_t start_angle, int16_t end_angle) {
  arc_range r{};
  int s = start_angle % 360, e = end_angle % 360;
  if (s < 0) s += 360;
  if (e < 0) e += 360;
  if (e < s) e += 360;  // through 0 degrees
  r.full = end_angle - start_angle >= 360 || (e == s && end_angle != start_angle);
  const double first = (s - 0.5) * (M_PI / 180), last = (e + 0.5) * (M_PI / 180);
  r.reflex = e + 0.5 - (s - 0.5) > 180;
  r.sx = std::cos(first);
  r.sy = std::sin(first);
  r.ex = std::cos(last);
  r.ey = std::sin(last);
  // The ends lie at odd half degrees, a quadrant's edges at multiples of 90:
  // a quadrant wholly inside the range or wholly outside it is at least half
  // a degree from either end, where the cross products cannot round to the
  // other sign. In half degrees, the range is [from, to] and may pass 360.
  const int from = 2 * s - 1, to = 2 * e + 1;
  constexpr int QUADRANT_START[4] = {0, 180, 540, 360};  // half degrees, by arc_quadrant
  for (int q = 0; q < 4; ++q) {
    bool inside = false, meets = false;
    for (int turn = -720; turn <= 1440; turn += 720) {
      const int q0 = QUADRANT_START[q] + turn, q1 = q0 + 180;
      inside = inside || (from < q0 && q1 < to);
      meets = meets || (q0 <= to && from <= q1);
    }
    r.quadrant[q] = r.full || inside ? arc_side::all : meets ? arc_side::test : arc_side::none;
  }
  return r;
}

// The offsets from the centre of the pixels an arc has written, for the
// changed box: taken from the pixels themselves, since a box from the ideal
// ellipse misses the raster's own steps at the ends of a partial arc and the
// strokes of a degenerate one. Each drawing loop keeps one as a local, where
// the pixel stores cannot alias it.
struct arc_bounds {
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;

  void add(int ox, int oy) {
    x0 = std::min(x0, ox);
    y0 = std::min(y0, oy);
    x1 = std::max(x1, ox);
    y1 = std::max(y1, oy);
  }
  void add(const arc_bounds& b) {
    x0 = std::min(x0, b.x0);
    y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1);
    y1 = std::max(y1, b.y1);
  }
};

// The clip test comes first: it is cheaper than the angle. q is the pixel's
// arc_quadrant. XOR: through the sink's map, else a plain copy.
template <bool XOR>
inline void arc_put_in(const arc_context& a, arc_bounds& drawn, int ox, int oy, int q) {
  const int x = a.cx + ox, y = a.cy + oy;
  if (!a.inside && (x < a.clip.x0 || x > a.clip.x1 || y < a.clip.y0 || y > a.clip.y1)) return;
  switch (a.range.quadrant[q]) {
    case arc_side::all:
      break;
    case arc_side::none:
      // The centre has no direction: the tests let it through.
      if (ox != 0 || oy != 0) return;
      break;
    case arc_side::test:
      if (!on_arc(a, ox, oy)) return;
      break;
  }
  if (XOR)
    sink_write(x, y);
  else
    sink_copy(x, y);
  drawn.add(ox, oy);
}

template <bool XOR>
inline void arc_put(const arc_context& a, arc_bounds& drawn, int ox, int oy) {
  arc_put_in<XOR>(a, drawn, ox, oy, arc_quadrant(ox, oy));
}

// The mirror images of (x, y), x and y not negative, in the quadrants 0 to
// 3 in turn; a quadrant that holds none of the arc is passed by.
template <bool XOR>
inline void arc_quadrants(const arc_context& a, arc_bounds& drawn, int x, int y) {
  const bool centre = x == 0 && y == 0;
  auto visit = [&](int ox, int oy, int q) {
    if (centre || a.range.quadrant[q] != arc_side::none) arc_put_in<XOR>(a, drawn, ox, oy, q);
  };
  visit(x, -y, 0);
  if (x != 0) visit(-x, -y, 1);
  if (y != 0) {
    visit(x, y, 2);
    if (x != 0) visit(-x, y, 3);
  }
}

// Midpoint ellipse: the flat part near the top and bottom, then the steep
// part; each step moves to an 8-neighbour, so the outline has no gaps.
template <bool XOR>
arc_bounds arc_outline(const arc_context& a) {
  arc_bounds drawn;
  if (a.rx == 0 || a.ry == 0) {  // degenerate: a straight stroke through the centre
    for (int t = -a.rx; t <= a.rx; ++t) arc_put<XOR>(a, drawn, t, 0);
    for (int t = -a.ry; t <= a.ry; ++t)
      if (t != 0) arc_put<XOR>(a, drawn, 0, t);
    return drawn;
  }
  const double rx2 = double(a.rx) * a.rx, ry2 = double(a.ry) * a.ry;
  int x = 0, y = a.ry;
  double d = ry2 - rx2 * a.ry + 0.25 * rx2;
  while (ry2 * x <= rx2 * y) {
    arc_quadrants<XOR>(a, drawn, x, y);
    if (d < 0) {
      d += ry2 * (2 * x + 3);
    } else {
      d += ry2 * (2 * x + 3) + rx2 * (-2 * y + 2);
      --y;
    }
    ++x;
  }
  d = ry2 * (x + 0.5) * (x + 0.5) + rx2 * (y - 1.0) * (y - 1.0) - rx2 * ry2;
  while (y >= 0) {
    if (y == 0) {
      // A flat ellipse reaches the x axis before its tip: finish with a run.
      for (int tip = x; tip <= std::max(x, a.rx); ++tip) arc_quadrants<XOR>(a, drawn, tip, 0);
      break;
    }
    arc_quadrants<XOR>(a, drawn, x, y);
    if (d > 0) {
      d += rx2 * (-2 * y + 3);
    } else {
      d += ry2 * (2 * x + 2) + rx2 * (-2 * y + 3);
      ++x;
    }
    --y;
  }
  return drawn;
}

// A thick arc is the ring between the ellipses 1.5 pixels inside and outside
// the outline: three pixels wide on the axes like a widened line, and without
// the thin places and holes that widening the outline leaves where it turns
// from flat to steep.
template <bool XOR>
arc_bounds arc_ring(const arc_context& a) {
  arc_bounds drawn;
  const double outer_x = a.rx + 1.5, outer_y = a.ry + 1.5;
  const double inner_x = a.rx - 1.5, inner_y = a.ry - 1.5;
  const int rows = a.ry + 1;
  for (int oy = -rows; oy <= rows; ++oy) {
    const int y = a.cy + oy;
    if (y < a.clip.y0 || y > a.clip.y1) continue;
    const double v = 1.0 - (oy / outer_y) * (oy / outer_y);
    if (v < 0) continue;
    const int outer = int(std::floor(outer_x * std::sqrt(v)));
    int inner = -1;  // |ox| <= inner lies inside the inner ellipse
    if (inner_x > 0 && inner_y > 0 && std::abs(oy) < inner_y) {
      const double w = inner_x * std::sqrt(1.0 - (oy / inner_y) * (oy / inner_y));
      inner = int(std::ceil(w)) - 1;
    }
    // Only the part of the row inside the clip box is walked (huge radii).
    const int from = std::max(inner + 1, std::min(a.clip.x0 - a.cx, a.cx - a.clip.x1));
    const int to = std::min(outer, std::max(a.clip.x1 - a.cx, a.cx - a.clip.x0));
    // The row's two halves lie in one quadrant each; one holding none of
    // the arc is passed by, but for the centre.
    const int right = arc_quadrant(0, oy), left = right | 1;
    const bool right_on = a.range.quadrant[right] != arc_side::none;
    const bool left_on = a.range.quadrant[left] != arc_side::none;
    for (int ox = from; ox <= to; ++ox) {
      if (right_on || (ox == 0 && oy == 0)) arc_put_in<XOR>(a, drawn, ox, oy, right);
      if (ox != 0 && left_on) arc_put_in<XOR>(a, drawn, -ox, oy, left);
    }
  }
  return drawn;
}

// The ring holds the thin outline but for a pixel at the tip of a very
// narrow ellipse; drawing both keeps the thick arc a cover of the thin one.
template <bool XOR>
arc_bounds arc_figure(const arc_context& a, bool thick) {
  arc_bounds drawn;
  if (thick) drawn = arc_ring<XOR>(a);  // radius 0: the 3 x 3 block around the centre
  drawn.add(arc_outline<XOR>(a));
  return drawn;
}

}  // namespace

void adapter_arc(int cx, int cy, int16_t start_angle, int16_t end_angle, int rx, int ry,
                 bool xor_mode) {
  arc_context a{};
  a.cx = cx;
  a.cy = cy;
  a.rx = std::abs(rx);
  a.ry = std::abs(ry);
  a.range = arc_angles(start_angle, end_angle);
  const double scale_x = std::max(a.rx, 1), scale_y = std::max(a.ry, 1);
  a.start_x = a.range.sx * scale_x;
  a.start_y = a.range.sy * scale_y;
  a.end_x = a.range.ex * scale_x;
  a.end_y = a.range.ey * scale_y;
  const bool thick = adapter.line.thickness == ADAPTER_THICK;
  // In XOR the thick ring and the outline share pixels, which must toggle once.
  sink_begin(xor_mode, xor_mode);
  a.clip = sink.clip;
  const int w = thick ? 2 : 0;
  a.inside = a.cx - a.rx - w >= a.clip.x0 && a.cx + a.rx + w <= a.clip.x1 &&
             a.cy - a.ry - w >= a.clip.y0 && a.cy + a.ry + w <= a.clip.y1;
  if (a.cx + a.rx + w >= a.clip.x0 && a.cx - a.rx - w <= a.clip.x1 &&
      a.cy + a.ry + w >= a.clip.y0 && a.cy - a.ry - w <= a.clip.y1) {
    const arc_bounds drawn = xor_mode ? arc_figure<true>(a, thick) : arc_figure<false>(a, thick);
    if (drawn.x0 <= drawn.x1)
      sink_widen(a.cx + drawn.x0, a.cy + drawn.y0, a.cx + drawn.x1, a.cy + drawn.y1);
  }
  sink_end();
}

void ellipse(int16_t x, int16_t y, int16_t start_angle, int16_t end_angle, int16_t xradius,
             int16_t yradius) {
  if (!adapter_drawing_allowed()) return;
  // Arcs never XOR: the write mode belongs to the line operations.
  adapter_arc(adapter.vp.left + x, adapter.vp.top + y, start_angle, end_angle, xradius, yradius,
              false);
}

}  // namespace pc
