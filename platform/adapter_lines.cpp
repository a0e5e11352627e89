// SPDX-License-Identifier: GPL-2.0-or-later
// Lines, rectangles, polylines, pixels and elliptic arcs.
//
// A line is clipped once: the steps of its walk that can light a pixel inside
// the clip box are found from its equation, and only those are walked, in a
// loop without tests for solid lines in copy mode. In XOR mode each distinct
// pixel of a primitive is toggled once only, so that corners and overlapping
// widening do not cancel out and a figure drawn twice vanishes; a single line
// never meets itself, so only figures of several lines keep a map.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/adapter_internal.h"
#include "platform/display.h"

namespace pc {

namespace {

struct pixel_sink {
  bool xor_mode = false;       // toggle each pixel once instead of writing the colour
  bool several = false;        // XOR: the figure has several lines that may share pixels
  uint8_t color = 0;           // the drawing colour
  adapter_clip_box clip = {};  // absolute pixels the primitive may change
  // Bounds of what was written, absolute pixels, for the display; set afresh
  // by each primitive.
  int16_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  std::vector<uint32_t> pixels;  // XOR of several lines: the pixels toggled, as y * width + x
};

pixel_sink sink;

// XOR mode: a bit a pixel, set where the primitive in progress has toggled
// it; all 0 between primitives (sink_end clears what pixels lists). Bits,
// not bytes: the lines of a primitive lie all over the screen, and a byte a
// pixel touched a page for every few of them.
uint8_t toggled[ADAPTER_SCREEN_HEIGHT * ADAPTER_SCREEN_WIDTH / 8];

void sink_begin(bool xor_mode, bool several = false) {
  sink.xor_mode = xor_mode;
  sink.several = several;
  sink.color = uint8_t(adapter.color & 0x0F);
  sink.clip = adapter_clip();
  sink.x0 = sink.y0 = INT16_MAX;
  sink.x1 = sink.y1 = INT16_MIN;
  sink.pixels.clear();
}

void sink_widen(int x0, int y0, int x1, int y1) {
  sink.x0 = int16_t(std::min<int>(sink.x0, x0));
  sink.y0 = int16_t(std::min<int>(sink.y0, y0));
  sink.x1 = int16_t(std::max<int>(sink.x1, x1));
  sink.y1 = int16_t(std::max<int>(sink.y1, y1));
}

// One pixel already known to lie inside the clip box.
inline void sink_write(int x, int y) {
  if (!sink.xor_mode) {
    adapter_fb[y][x] = sink.color;
    return;
  }
  if (sink.several) {
    const uint32_t p = uint32_t(y) * ADAPTER_SCREEN_WIDTH + uint32_t(x);
    const uint8_t bit = uint8_t(1u << (p & 7));
    if (toggled[p >> 3] & bit) return;
    toggled[p >> 3] |= bit;
    sink.pixels.push_back(p);
  }
  adapter_fb[y][x] ^= sink.color;
}

void sink_end() {
  for (uint32_t p : sink.pixels) toggled[p >> 3] = 0;
  if (sink.x0 <= sink.x1) display_mark(sink.x0, sink.y0, sink.x1, sink.y1);
}

// A line's walk: step i lies at major coordinate m0 + i * m_step and minor
// coordinate n0 + n_step * minor_at(i); the minor offset is the Bresenham
// walk's, whose ties go to the lower offset.
struct line_walk {
  bool steep;          // the major axis is y
  int m0, n0;          // start point, major and minor
  int m_step, n_step;  // +1 or -1
  int64_t major_len;   // steps after the first
  int64_t minor_len;
};

int64_t minor_at(const line_walk& l, int64_t i) {
  if (l.major_len == 0) return 0;
  return (2 * i * l.minor_len + l.major_len - 1) / (2 * l.major_len);
}

// The steps whose minor coordinate lies in lo..hi, within from..to; false if none.
bool steps_with_minor_in(const line_walk& l, int lo, int hi, int64_t from, int64_t to,
                         int64_t* first, int64_t* last) {
  if (lo > hi || from > to) return false;
  // The offsets that qualify, lo_k..hi_k; the offset grows with the step.
  const int64_t lo_k = l.n_step > 0 ? lo - l.n0 : l.n0 - hi;
  const int64_t hi_k = l.n_step > 0 ? hi - l.n0 : l.n0 - lo;
  if (minor_at(l, to) < lo_k || minor_at(l, from) > hi_k) return false;
  int64_t a = from, b = to;  // first step with offset >= lo_k
  while (a < b) {
    const int64_t mid = a + (b - a) / 2;
    if (minor_at(l, mid) >= lo_k)
      b = mid;
    else
      a = mid + 1;
  }
  int64_t c = a, d = to;  // last step with offset <= hi_k
  while (c < d) {
    const int64_t mid = c + (d - c + 1) / 2;
    if (minor_at(l, mid) <= hi_k)
      c = mid;
    else
      d = mid - 1;
  }
  if (minor_at(l, a) > hi_k) return false;
  *first = a;
  *last = c;
  return true;
}

// Writes the pixel of step (major, minor), swapped back to x and y.
inline void line_pixel(bool steep, int major, int minor) {
  if (steep)
    sink_write(minor, major);
  else
    sink_write(major, minor);
}

// The pixels of one step at p, widened to its neighbours side away when thick.
template <bool XOR, bool THICK>
inline void step_pixels(uint8_t* p, ptrdiff_t side, uint8_t color) {
  if (XOR) {
    p[0] ^= color;
    if (THICK) {
      p[-side] ^= color;
      p[side] ^= color;
    }
  } else {
    p[0] = color;
    if (THICK) {
      p[-side] = color;
      p[side] = color;
    }
  }
}

// Steps of a solid line whose pixels all lie inside the clip box.
template <bool XOR, bool STEEP, bool THICK>
void solid_steps(int64_t count, int& m_io, int& n_io, int64_t& rem_io, const line_walk& l,
                 int64_t inc, int64_t den, uint8_t color) {
  constexpr ptrdiff_t side = STEEP ? 1 : ADAPTER_SCREEN_WIDTH;  // the widening's neighbours
  // Locals: the pixel stores could alias anything reached through a reference.
  int m = m_io, n = n_io;
  int64_t rem = rem_io;
  const int m_step = l.m_step, n_step = l.n_step;
  if (inc == 0) {
    // A line along an axis (the lesson's wave fronts): n stays, and the
    // pixels lie a fixed stride apart.
    const ptrdiff_t stride = (STEEP ? ADAPTER_SCREEN_WIDTH : 1) * m_step;
    uint8_t* p = STEEP ? &adapter_fb[m][n] : &adapter_fb[n][m];
    for (int64_t i = 0; i < count; ++i, p += stride) step_pixels<XOR, THICK>(p, side, color);
    m_io = m + int(count) * m_step;
    return;
  }
  for (int64_t i = 0; i < count; ++i) {
    step_pixels<XOR, THICK>(STEEP ? &adapter_fb[m][n] : &adapter_fb[n][m], side, color);
    m += m_step;
    rem += inc;
    if (rem >= den) {
      rem -= den;
      n += n_step;
    }
  }
  m_io = m;
  n_io = n;
  rem_io = rem;
}

// One line in absolute pixels with the line style in force; both end points
// are included and the pattern counts from the first.
void raster_line(int x1, int y1, int x2, int y2) {
  const int w = adapter.line.thickness == ADAPTER_THICK ? 1 : 0;
  const adapter_clip_box& clip = sink.clip;
  line_walk l{};
  l.steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  const int xs[2] = {x1, x2}, ys[2] = {y1, y2};
  const int* major = l.steep ? ys : xs;
  const int* minor = l.steep ? xs : ys;
  l.m0 = major[0];
  l.n0 = minor[0];
  l.m_step = major[1] >= major[0] ? 1 : -1;
  l.n_step = minor[1] >= minor[0] ? 1 : -1;
  l.major_len = std::abs(int64_t(major[1]) - major[0]);
  l.minor_len = std::abs(int64_t(minor[1]) - minor[0]);
  const int c_m0 = l.steep ? clip.y0 : clip.x0, c_m1 = l.steep ? clip.y1 : clip.x1;
  const int c_n0 = l.steep ? clip.x0 : clip.y0, c_n1 = l.steep ? clip.x1 : clip.y1;

  int64_t first = 0, last = l.major_len;              // some pixel of the step is inside
  int64_t inner_first = 0, inner_last = l.major_len;  // every pixel of the step is inside
  const bool inside = std::min(x1, x2) - w >= clip.x0 && std::max(x1, x2) + w <= clip.x1 &&
                      std::min(y1, y2) - w >= clip.y0 && std::max(y1, y2) + w <= clip.y1;
  if (!inside) {
    // Steps inside the clip box along the major axis: widening never moves along it.
    const int64_t a = l.m_step > 0 ? c_m0 - l.m0 : l.m0 - c_m1;
    const int64_t b = l.m_step > 0 ? c_m1 - l.m0 : l.m0 - c_m0;
    if (!steps_with_minor_in(l, c_n0 - w, c_n1 + w, std::max<int64_t>(a, 0),
                             std::min(b, l.major_len), &first, &last))
      return;
    if (!steps_with_minor_in(l, c_n0 + w, c_n1 - w, first, last, &inner_first, &inner_last)) {
      inner_first = last + 1;
      inner_last = last;
    }
  }

  const uint16_t bits = adapter_line_bits();
  const int64_t num = 2 * first * l.minor_len + l.major_len - 1;  // minor_at's dividend
  const int64_t den = 2 * std::max<int64_t>(l.major_len, 1);
  // A line that starts inside needs no division: offset 0, remainder num.
  int64_t rem = first == 0 ? num : num % den;
  int m = l.m0 + int(first) * l.m_step;
  int n = l.n0 + int(first == 0 ? 0 : minor_at(l, first)) * l.n_step;
  const int64_t inc = 2 * l.minor_len;
  auto next = [&] {
    m += l.m_step;
    rem += inc;
    if (rem >= den) {
      rem -= den;
      n += l.n_step;
    }
  };

  if (bits == 0xFFFF && !(sink.xor_mode && sink.several)) {
    const int first_n = n;
    const uint8_t color = sink.color;
    int64_t i = first;
    for (; i < inner_first; ++i, next())  // steps at the edge of the box: each pixel tested
      for (int t = n - w; t <= n + w; ++t)
        if (t >= c_n0 && t <= c_n1) line_pixel(l.steep, m, t);
    const int64_t inner = inner_last - i + 1;
    if (inner > 0) {
      using steps_fn =
          void (*)(int64_t, int&, int&, int64_t&, const line_walk&, int64_t, int64_t, uint8_t);
      static constexpr steps_fn kinds[8] = {
          solid_steps<false, false, false>, solid_steps<false, false, true>,
          solid_steps<false, true, false>,  solid_steps<false, true, true>,
          solid_steps<true, false, false>,  solid_steps<true, false, true>,
          solid_steps<true, true, false>,   solid_steps<true, true, true>};
      kinds[(sink.xor_mode ? 4 : 0) | (l.steep ? 2 : 0) | w](inner, m, n, rem, l, inc, den, color);
      i += inner;
    }
    for (; i <= last; ++i, next())
      for (int t = n - w; t <= n + w; ++t)
        if (t >= c_n0 && t <= c_n1) line_pixel(l.steep, m, t);
    const int64_t last_k = last == l.major_len ? l.minor_len : minor_at(l, last);
    const int last_n = l.n0 + int(last_k) * l.n_step;
    const int lo_n = std::max(std::min(first_n, last_n) - w, c_n0);
    const int hi_n = std::min(std::max(first_n, last_n) + w, c_n1);
    const int first_m = l.m0 + int(first) * l.m_step, last_m = l.m0 + int(last) * l.m_step;
    const int lo_m = std::min(first_m, last_m), hi_m = std::max(first_m, last_m);
    if (l.steep)
      sink_widen(lo_n, lo_m, hi_n, hi_m);
    else
      sink_widen(lo_m, lo_n, hi_m, hi_n);
    return;
  }

  // Patterns and XOR figures of several lines: the same walk, a pixel at a time.
  int lo_m = INT32_MAX, hi_m = INT32_MIN, lo_n = INT32_MAX, hi_n = INT32_MIN;
  for (int64_t i = first; i <= last; ++i, next()) {
    if (!(bits & (0x8000u >> (i & 15)))) continue;
    bool any = false;
    for (int t = n - w; t <= n + w; ++t) {
      if (t < c_n0 || t > c_n1) continue;
      line_pixel(l.steep, m, t);
      lo_n = std::min(lo_n, t);
      hi_n = std::max(hi_n, t);
      any = true;
    }
    if (any) {
      lo_m = std::min(lo_m, m);
      hi_m = std::max(hi_m, m);
    }
  }
  if (lo_m > hi_m) return;
  if (l.steep)
    sink_widen(lo_n, lo_m, hi_n, hi_m);
  else
    sink_widen(lo_m, lo_n, hi_m, hi_n);
}

int abs_x(int16_t x) { return adapter.vp.left + x; }
int abs_y(int16_t y) { return adapter.vp.top + y; }

void polyline(int16_t count, const int16_t* points) {
  for (int16_t i = 0; i + 1 < count; ++i)
    raster_line(abs_x(points[2 * i]), abs_y(points[2 * i + 1]), abs_x(points[2 * i + 2]),
                abs_y(points[2 * i + 3]));
}

}  // namespace

void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (!adapter_drawing_allowed()) return;
  sink_begin(adapter.write_mode == ADAPTER_XOR);
  raster_line(abs_x(x1), abs_y(y1), abs_x(x2), abs_y(y2));
  sink_end();
}

void lineto(int16_t x, int16_t y) {
  line(adapter.cp_x, adapter.cp_y, x, y);
  adapter.cp_x = x;
  adapter.cp_y = y;
}

void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  if (!adapter_drawing_allowed()) return;
  sink_begin(adapter.write_mode == ADAPTER_XOR, true);
  raster_line(abs_x(left), abs_y(top), abs_x(right), abs_y(top));
  raster_line(abs_x(right), abs_y(top), abs_x(right), abs_y(bottom));
  raster_line(abs_x(left), abs_y(bottom), abs_x(right), abs_y(bottom));
  raster_line(abs_x(left), abs_y(top), abs_x(left), abs_y(bottom));
  sink_end();
}

void drawpoly(int16_t count, const int16_t* points) {
  if (!adapter_drawing_allowed()) return;
  sink_begin(adapter.write_mode == ADAPTER_XOR, true);
  polyline(count, points);
  sink_end();
}

void putpixel(int16_t x, int16_t y, int16_t color) {
  if (!adapter_drawing_allowed()) return;
  const adapter_clip_box clip = adapter_clip();
  const int ax = abs_x(x), ay = abs_y(y);
  if (ax < clip.x0 || ax > clip.x1 || ay < clip.y0 || ay > clip.y1) return;
  adapter_fb[ay][ax] = uint8_t(color & 0x0F);
  display_mark(int16_t(ax), int16_t(ay), int16_t(ax), int16_t(ay));
}

uint16_t getpixel(int16_t x, int16_t y) {
  return adapter_screen_pixel(int16_t(abs_x(x)), int16_t(abs_y(y)));
}

// --- elliptic arcs ---------------------------------------------------------------------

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
// arc_quadrant.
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
  adapter_fb[y][x] = sink.color;
  drawn.add(ox, oy);
}

inline void arc_put(const arc_context& a, arc_bounds& drawn, int ox, int oy) {
  arc_put_in(a, drawn, ox, oy, arc_quadrant(ox, oy));
}

// The mirror images of (x, y), x and y not negative, in the quadrants 0 to
// 3 in turn; a quadrant that holds none of the arc is passed by.
inline void arc_quadrants(const arc_context& a, arc_bounds& drawn, int x, int y) {
  const bool centre = x == 0 && y == 0;
  auto visit = [&](int ox, int oy, int q) {
    if (centre || a.range.quadrant[q] != arc_side::none) arc_put_in(a, drawn, ox, oy, q);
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
arc_bounds arc_outline(const arc_context& a) {
  arc_bounds drawn;
  if (a.rx == 0 || a.ry == 0) {  // degenerate: a straight stroke through the centre
    for (int t = -a.rx; t <= a.rx; ++t) arc_put(a, drawn, t, 0);
    for (int t = -a.ry; t <= a.ry; ++t)
      if (t != 0) arc_put(a, drawn, 0, t);
    return drawn;
  }
  const double rx2 = double(a.rx) * a.rx, ry2 = double(a.ry) * a.ry;
  int x = 0, y = a.ry;
  double d = ry2 - rx2 * a.ry + 0.25 * rx2;
  while (ry2 * x <= rx2 * y) {
    arc_quadrants(a, drawn, x, y);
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
      for (int tip = x; tip <= std::max(x, a.rx); ++tip) arc_quadrants(a, drawn, tip, 0);
      break;
    }
    arc_quadrants(a, drawn, x, y);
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
      if (right_on || (ox == 0 && oy == 0)) arc_put_in(a, drawn, ox, oy, right);
      if (ox != 0 && left_on) arc_put_in(a, drawn, -ox, oy, left);
    }
  }
  return drawn;
}

}  // namespace

void ellipse(int16_t x, int16_t y, int16_t start_angle, int16_t end_angle, int16_t xradius,
             int16_t yradius) {
  if (!adapter_drawing_allowed()) return;
  arc_context a{};
  a.cx = abs_x(x);
  a.cy = abs_y(y);
  a.rx = std::abs(int(xradius));
  a.ry = std::abs(int(yradius));
  a.range = arc_angles(start_angle, end_angle);
  const double scale_x = std::max(a.rx, 1), scale_y = std::max(a.ry, 1);
  a.start_x = a.range.sx * scale_x;
  a.start_y = a.range.sy * scale_y;
  a.end_x = a.range.ex * scale_x;
  a.end_y = a.range.ey * scale_y;
  // Arcs never XOR: the write mode belongs to the line operations.
  sink_begin(false);
  a.clip = sink.clip;
  const bool thick = adapter.line.thickness == ADAPTER_THICK;
  const int w = thick ? 2 : 0;
  a.inside = a.cx - a.rx - w >= a.clip.x0 && a.cx + a.rx + w <= a.clip.x1 &&
             a.cy - a.ry - w >= a.clip.y0 && a.cy + a.ry + w <= a.clip.y1;
  if (a.cx + a.rx + w >= a.clip.x0 && a.cx - a.rx - w <= a.clip.x1 &&
      a.cy + a.ry + w >= a.clip.y0 && a.cy - a.ry - w <= a.clip.y1) {
    // The ring holds the thin outline but for a pixel at the tip of a very
    // narrow ellipse; drawing both keeps the thick arc a cover of the thin one.
    arc_bounds drawn;
    if (thick) drawn = arc_ring(a);  // radius 0: the 3 x 3 block around the centre
    drawn.add(arc_outline(a));
    if (drawn.x0 <= drawn.x1)
      sink_widen(a.cx + drawn.x0, a.cy + drawn.y0, a.cx + drawn.x1, a.cy + drawn.y1);
  }
  sink_end();
}

}  // namespace pc
