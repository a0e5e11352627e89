// Lines, rectangles, polylines, pixels and elliptic arcs.
//
// A primitive's pixels go through one sink: in copy mode they are written at
// once; in XOR mode each distinct pixel is toggled the first time the
// primitive reaches it only, so that corners and overlapping widening do not
// cancel out and a figure drawn twice vanishes.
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
  uint8_t color = 0;           // the drawing colour
  adapter_clip_box clip = {};  // absolute pixels the primitive may change
  // Bounds of what was written, absolute pixels, for the display; set afresh
  // by each primitive.
  int16_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  std::vector<uint32_t> pixels;  // XOR mode: the pixels toggled, as y * width + x
};

pixel_sink sink;

// XOR mode: 1 where the primitive in progress has toggled the pixel; all 0
// between primitives (sink_end clears what pixels lists).
uint8_t toggled[ADAPTER_SCREEN_HEIGHT * ADAPTER_SCREEN_WIDTH];

void sink_begin(bool xor_mode) {
  sink.xor_mode = xor_mode;
  sink.color = uint8_t(adapter.color & 0x0F);
  sink.clip = adapter_clip();
  sink.x0 = sink.y0 = INT16_MAX;
  sink.x1 = sink.y1 = INT16_MIN;
  sink.pixels.clear();
}

inline void sink_put(int x, int y) {
  if (x < sink.clip.x0 || x > sink.clip.x1 || y < sink.clip.y0 || y > sink.clip.y1) return;
  if (x < sink.x0) sink.x0 = int16_t(x);
  if (x > sink.x1) sink.x1 = int16_t(x);
  if (y < sink.y0) sink.y0 = int16_t(y);
  if (y > sink.y1) sink.y1 = int16_t(y);
  if (!sink.xor_mode) {
    adapter_fb[y][x] = sink.color;
    return;
  }
  const uint32_t p = uint32_t(y) * ADAPTER_SCREEN_WIDTH + uint32_t(x);
  if (toggled[p]) return;
  toggled[p] = 1;
  sink.pixels.push_back(p);
  adapter_fb[y][x] ^= sink.color;
}

void sink_end() {
  for (uint32_t p : sink.pixels) toggled[p] = 0;
  if (sink.x0 <= sink.x1) display_mark(sink.x0, sink.y0, sink.x1, sink.y1);
}

// One line in absolute pixels with the line style in force; both end points
// are included and the pattern counts from the first.
void raster_line(int x1, int y1, int x2, int y2) {
  const bool thick = adapter.line.thickness == ADAPTER_THICK;
  const int w = thick ? 1 : 0;
  // Nothing of it can be visible: skip the walk (long lines far off screen).
  if (std::max(x1, x2) + w < sink.clip.x0 || std::min(x1, x2) - w > sink.clip.x1 ||
      std::max(y1, y2) + w < sink.clip.y0 || std::min(y1, y2) - w > sink.clip.y1)
    return;
  const uint16_t bits = adapter_line_bits();
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool steep = dy > dx;
  int err = dx - dy;
  int x = x1, y = y1;
  for (int i = 0;; ++i) {
    if (bits & (0x8000u >> (i & 15))) {
      sink_put(x, y);
      if (thick) {
        if (steep) {
          sink_put(x - 1, y);
          sink_put(x + 1, y);
        } else {
          sink_put(x, y - 1);
          sink_put(x, y + 1);
        }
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
  sink_begin(adapter.write_mode == ADAPTER_XOR);
  raster_line(abs_x(left), abs_y(top), abs_x(right), abs_y(top));
  raster_line(abs_x(right), abs_y(top), abs_x(right), abs_y(bottom));
  raster_line(abs_x(left), abs_y(bottom), abs_x(right), abs_y(bottom));
  raster_line(abs_x(left), abs_y(top), abs_x(left), abs_y(bottom));
  sink_end();
}

void drawpoly(int16_t count, const int16_t* points) {
  if (!adapter_drawing_allowed()) return;
  sink_begin(adapter.write_mode == ADAPTER_XOR);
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

struct arc_range {
  bool full;      // the whole ellipse: no angle test
  bool reflex;    // more than half a turn: the pixel must not lie in the gap
  double sx, sy;  // direction of the start angle, half a degree before it
  double ex, ey;  // direction of the end angle, half a degree after it
};

struct arc_context {
  int cx, cy;  // centre, absolute screen pixels
  int rx, ry;  // radii in pixels, not negative
  arc_range range;
  adapter_clip_box clip;
};

// The pixel's parametric angle decides, so that an arc of a flat ellipse
// ends where the caller's angle meets the circle it was scaled from. The
// angle is compared through cross products with the two end directions: no
// trigonometry per pixel.
bool on_arc(const arc_context& a, int ox, int oy) {
  const arc_range& r = a.range;
  if (r.full) return true;
  const double u = double(ox) / std::max(a.rx, 1), v = -double(oy) / std::max(a.ry, 1);
  const bool after_start = r.sx * v - r.sy * u >= 0;  // counter-clockwise of the start
  const bool before_end = u * r.ey - v * r.ex >= 0;   // clockwise of the end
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
  return r;
}

// The clip test comes first: it is cheaper than the angle.
void arc_put(const arc_context& a, int ox, int oy) {
  const int x = a.cx + ox, y = a.cy + oy;
  if (x < a.clip.x0 || x > a.clip.x1 || y < a.clip.y0 || y > a.clip.y1) return;
  if (on_arc(a, ox, oy)) sink_put(x, y);
}

void arc_quadrants(const arc_context& a, int x, int y) {
  arc_put(a, x, -y);
  if (x != 0) arc_put(a, -x, -y);
  if (y != 0) {
    arc_put(a, x, y);
    if (x != 0) arc_put(a, -x, y);
  }
}

// Midpoint ellipse: the flat part near the top and bottom, then the steep
// part; each step moves to an 8-neighbour, so the outline has no gaps.
void arc_outline(const arc_context& a) {
  if (a.rx == 0 || a.ry == 0) {  // degenerate: a straight stroke through the centre
    for (int t = -a.rx; t <= a.rx; ++t) arc_put(a, t, 0);
    for (int t = -a.ry; t <= a.ry; ++t)
      if (t != 0) arc_put(a, 0, t);
    return;
  }
  const double rx2 = double(a.rx) * a.rx, ry2 = double(a.ry) * a.ry;
  int x = 0, y = a.ry;
  double d = ry2 - rx2 * a.ry + 0.25 * rx2;
  while (ry2 * x <= rx2 * y) {
    arc_quadrants(a, x, y);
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
      for (int tip = x; tip <= std::max(x, a.rx); ++tip) arc_quadrants(a, tip, 0);
      break;
    }
    arc_quadrants(a, x, y);
    if (d > 0) {
      d += rx2 * (-2 * y + 3);
    } else {
      d += ry2 * (2 * x + 2) + rx2 * (-2 * y + 3);
      ++x;
    }
    --y;
  }
}

// A thick arc is the ring between the ellipses 1.5 pixels inside and outside
// the outline: three pixels wide on the axes like a widened line, and without
// the thin places and holes that widening the outline leaves where it turns
// from flat to steep.
void arc_ring(const arc_context& a) {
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
    for (int ox = from; ox <= to; ++ox) {
      arc_put(a, ox, oy);
      if (ox != 0) arc_put(a, -ox, oy);
    }
  }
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
  // Arcs never XOR: the write mode belongs to the line operations.
  sink_begin(false);
  a.clip = sink.clip;
  const bool thick = adapter.line.thickness == ADAPTER_THICK;
  const int w = thick ? 2 : 0;
  if (a.cx + a.rx + w >= a.clip.x0 && a.cx - a.rx - w <= a.clip.x1 &&
      a.cy + a.ry + w >= a.clip.y0 && a.cy - a.ry - w <= a.clip.y1) {
    // The ring holds the thin outline but for a pixel at the tip of a very
    // narrow ellipse; drawing both keeps the thick arc a cover of the thin one.
    if (thick) arc_ring(a);  // radius 0: the 3 x 3 block around the centre
    arc_outline(a);
  }
  sink_end();
}

}  // namespace pc
