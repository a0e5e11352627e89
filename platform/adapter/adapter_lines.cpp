// SPDX-License-Identifier: GPL-2.0-or-later
// Lines, rectangles, polylines and pixels, written through the pixel sink.
//
// A line is clipped once (adapter_line_clip.h), and only the steps that can
// light a pixel inside the clip box are walked, in a loop without tests for
// solid lines in copy mode. A single line never meets itself, so only
// figures of several lines keep the sink's XOR map.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include <tarvelin/display.h>
#include "adapter_internal.h"
#include "adapter_line_clip.h"
#include "adapter_sink.h"

namespace pc {

namespace {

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

// clip_line's work for the drawing, without the copy into an optional.
// Out of line: inlined, it crowds the per-pixel loops of raster_line.
[[gnu::noinline]] bool clip_line_in(int x1, int y1, int x2, int y2, const adapter_clip_box& box,
                                    int w, line_clip& c) {
  const line_walk& l = c.walk = line_walk_of(x1, y1, x2, y2);
  c.first = c.inner_first = 0;
  c.last = c.inner_last = l.major_len;
  const bool inside = std::min(x1, x2) - w >= box.x0 && std::max(x1, x2) + w <= box.x1 &&
                      std::min(y1, y2) - w >= box.y0 && std::max(y1, y2) + w <= box.y1;
  if (!inside) {
    const int c_m0 = l.steep ? box.y0 : box.x0, c_m1 = l.steep ? box.y1 : box.x1;
    const int c_n0 = l.steep ? box.x0 : box.y0, c_n1 = l.steep ? box.x1 : box.y1;
    // Steps inside the box along the major axis: widening never moves along it.
    const int64_t a = l.m_step > 0 ? c_m0 - l.m0 : l.m0 - c_m1;
    const int64_t b = l.m_step > 0 ? c_m1 - l.m0 : l.m0 - c_m0;
    if (!steps_with_minor_in(l, c_n0 - w, c_n1 + w, std::max<int64_t>(a, 0),
                             std::min(b, l.major_len), &c.first, &c.last))
      return false;
    if (!steps_with_minor_in(l, c_n0 + w, c_n1 - w, c.first, c.last, &c.inner_first,
                             &c.inner_last)) {
      c.inner_first = c.last + 1;
      c.inner_last = c.last;
    }
  }
  // The offsets at the ends of the whole line need no division.
  const int64_t first_k = c.first == 0 ? 0 : minor_at(l, c.first);
  const int64_t last_k = c.last == l.major_len ? l.minor_len : minor_at(l, c.last);
  const int m1 = l.m0 + int(c.first) * l.m_step, m2 = l.m0 + int(c.last) * l.m_step;
  const int n1 = l.n0 + int(first_k) * l.n_step, n2 = l.n0 + int(last_k) * l.n_step;
  c.x1 = l.steep ? n1 : m1;
  c.y1 = l.steep ? m1 : n1;
  c.x2 = l.steep ? n2 : m2;
  c.y2 = l.steep ? m2 : n2;
  return true;
}

}  // namespace

std::optional<line_clip> clip_line(int x1, int y1, int x2, int y2, const adapter_clip_box& box,
                                   int w) {
  line_clip c{};
  if (!clip_line_in(x1, y1, x2, y2, box, w, c)) return std::nullopt;
  return c;
}

namespace {

// Writes the pixel of step (major, minor), swapped back to x and y.
inline void line_pixel(bool steep, int major, int minor) {
  if (steep)
    sink_write(minor, major);
  else
    sink_write(major, minor);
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
    // pixels lie a fixed stride apart, or in runs when the line is flat.
    const int m_end = m + int(count - 1) * m_step;
    if (STEEP) {
      sink_stride<XOR, THICK>(n, m, ADAPTER_SCREEN_WIDTH * m_step, side, count, color);
    } else {
      const int lo = std::min(m, m_end), hi = std::max(m, m_end);
      for (int t = THICK ? n - 1 : n; t <= (THICK ? n + 1 : n); ++t)
        sink_run<XOR>(t, lo, hi, color);
    }
    m_io = m_end + m_step;
    return;
  }
  for (int64_t i = 0; i < count; ++i) {
    sink_step<XOR, THICK>(STEEP ? n : m, STEEP ? m : n, side, color);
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

// A solid line along an axis (a plot's strokes, a frame's sides) lights a
// box of pixels: the line's run, widened by w across it, cut to the clip box.
// The walk and its clip would find the same pixels and the same bounds.
template <bool XOR>
void axis_box(int x0, int y0, int x1, int y1, uint8_t color) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) sink_store<XOR>(adapter_fb[y][x], color);
}

bool solid_axis_line(int x1, int y1, int x2, int y2, int w, const adapter_clip_box& clip) {
  const bool steep = x1 == x2 && y1 != y2;  // as line_walk_of tells it
  if (!steep && y1 != y2) return false;
  // Across the line w to each side; along it the run alone.
  const int wx = steep ? w : 0, wy = steep ? 0 : w;
  const int lo_x = std::max(std::min(x1, x2) - wx, int(clip.x0));
  const int hi_x = std::min(std::max(x1, x2) + wx, int(clip.x1));
  const int lo_y = std::max(std::min(y1, y2) - wy, int(clip.y0));
  const int hi_y = std::min(std::max(y1, y2) + wy, int(clip.y1));
  if (lo_x > hi_x || lo_y > hi_y) return true;
  if (sink.xor_mode)
    axis_box<true>(lo_x, lo_y, hi_x, hi_y, sink.color);
  else
    axis_box<false>(lo_x, lo_y, hi_x, hi_y, sink.color);
  sink_widen(lo_x, lo_y, hi_x, hi_y);
  return true;
}

// One line in absolute pixels with the line style in force; both end points
// are included and the pattern counts from the first.
void raster_line(int x1, int y1, int x2, int y2) {
  const int w = adapter.line.thickness == ADAPTER_THICK ? 1 : 0;
  const adapter_clip_box& clip = sink.clip;
  const uint16_t bits = adapter_line_bits();
  // A figure of several XOR lines needs the map, which the box does not keep.
  const bool solid = bits == 0xFFFF && !(sink.xor_mode && sink.several);
  if (solid && solid_axis_line(x1, y1, x2, y2, w, clip)) return;
  line_clip part;
  if (!clip_line_in(x1, y1, x2, y2, clip, w, part)) return;
  const line_walk l = part.walk;  // a copy: part's address has escaped to the clip
  const int64_t first = part.first, last = part.last;
  const int64_t inner_first = part.inner_first, inner_last = part.inner_last;
  const int c_n0 = l.steep ? clip.x0 : clip.y0, c_n1 = l.steep ? clip.x1 : clip.y1;

  const int64_t num = 2 * first * l.minor_len + l.major_len - 1;  // minor_at's dividend
  const int64_t den = 2 * std::max<int64_t>(l.major_len, 1);
  // A line that starts inside needs no division: offset 0, remainder num.
  int64_t rem = first == 0 ? num : num % den;
  int m = l.steep ? part.y1 : part.x1;
  int n = l.steep ? part.x1 : part.y1;
  const int64_t inc = 2 * l.minor_len;
  auto next = [&] {
    m += l.m_step;
    rem += inc;
    if (rem >= den) {
      rem -= den;
      n += l.n_step;
    }
  };

  if (solid) {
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
    // The clipped end points, widened across the major axis and clipped again.
    const int first_n = l.steep ? part.x1 : part.y1, last_n = l.steep ? part.x2 : part.y2;
    const int first_m = l.steep ? part.y1 : part.x1, last_m = l.steep ? part.y2 : part.x2;
    const int lo_n = std::max(std::min(first_n, last_n) - w, c_n0);
    const int hi_n = std::min(std::max(first_n, last_n) + w, c_n1);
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
  // The pixel's own colour, and copy mode: the write mode belongs to the lines.
  sink_point(abs_x(x), abs_y(y), uint8_t(color & 0x0F));
}

uint16_t getpixel(int16_t x, int16_t y) {
  return adapter_screen_pixel(int16_t(abs_x(x)), int16_t(abs_y(y)));
}

}  // namespace pc
