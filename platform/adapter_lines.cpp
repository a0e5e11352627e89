// Lines, rectangles, polylines, pixels and elliptic arcs.
//
// A primitive's pixels go through one sink: in copy mode they are written at
// once; in XOR mode they are collected, and each distinct pixel is toggled
// once, so that corners and overlapping widening do not cancel out and a
// figure drawn twice vanishes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/adapter_private.h"
#include "platform/display.h"

namespace {

struct pixel_sink {
  bool collect;  // XOR mode: gather, then toggle once each
  uint8_t color;
  adapter_clip_box clip;
  int16_t x0, y0, x1, y1;        // bounds of what was written, for the display
  std::vector<uint32_t> pixels;  // collected pixels as y * width + x
};

pixel_sink sink = {false, 0, {0, 0, 0, 0}, 0, 0, -1, -1, {}};

void sink_begin(bool xor_mode) {
  sink.collect = xor_mode;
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
  if (sink.collect) {
    sink.pixels.push_back(uint32_t(y) * ADAPTER_SCREEN_WIDTH + uint32_t(x));
  } else {
    adapter_fb[y][x] = sink.color;
  }
}

void sink_end() {
  if (sink.collect) {
    std::sort(sink.pixels.begin(), sink.pixels.end());
    sink.pixels.erase(std::unique(sink.pixels.begin(), sink.pixels.end()), sink.pixels.end());
    uint8_t* fb = &adapter_fb[0][0];
    for (uint32_t p : sink.pixels) fb[p] ^= sink.color;
  }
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
  double start, end;  // degrees, with half a degree of tolerance at both ends
  bool full;
  bool wraps;  // passes through 0 degrees
};

bool in_range(const arc_range& r, double degrees) {
  if (r.full) return true;
  if (r.wraps) return degrees >= r.start || degrees <= r.end;
  return degrees >= r.start && degrees <= r.end;
}

struct arc_context {
  int cx, cy, rx, ry;
  arc_range range;
  bool thick;
};

// A point of the ellipse, given as its offset from the centre in screen
// pixels; flat tells in which direction a thick arc is widened.
void arc_point(const arc_context& a, int ox, int oy, bool flat) {
  double degrees =
      std::atan2(-double(oy) / std::max(a.ry, 1), double(ox) / std::max(a.rx, 1)) * (180.0 / M_PI);
  if (degrees < 0) degrees += 360.0;
  if (!in_range(a.range, degrees) && !(degrees >= 359.5 && in_range(a.range, degrees - 360.0)))
    return;
  const int x = a.cx + ox, y = a.cy + oy;
  sink_put(x, y);
  if (a.thick) {
    if (flat) {
      sink_put(x, y - 1);
      sink_put(x, y + 1);
    } else {
      sink_put(x - 1, y);
      sink_put(x + 1, y);
    }
  }
}

void arc_quadrants(const arc_context& a, int x, int y, bool flat) {
  arc_point(a, x, -y, flat);
  arc_point(a, -x, -y, flat);
  arc_point(a, -x, y, flat);
  arc_point(a, x, y, flat);
}

// Midpoint ellipse: the flat part near the top and bottom, then the steep part.
void arc_outline(const arc_context& a) {
  const double rx2 = double(a.rx) * a.rx, ry2 = double(a.ry) * a.ry;
  int x = 0, y = a.ry;
  double d = ry2 - rx2 * a.ry + 0.25 * rx2;
  while (ry2 * x <= rx2 * y) {
    arc_quadrants(a, x, y, true);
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
    arc_quadrants(a, x, y, false);
    if (d > 0) {
      d += rx2 * (-2 * y + 3);
    } else {
      d += ry2 * (2 * x + 2) + rx2 * (-2 * y + 3);
      ++x;
    }
    --y;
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
  a.thick = adapter.line.thickness == ADAPTER_THICK;
  a.range.full = end_angle - start_angle >= 360;
  int s = start_angle % 360, e = end_angle % 360;
  if (s < 0) s += 360;
  if (e < 0) e += 360;
  if (!a.range.full && e == s && end_angle != start_angle) a.range.full = true;
  a.range.start = s - 0.5;
  a.range.end = e + 0.5;
  a.range.wraps = e < s;
  // Arcs never XOR: the write mode belongs to the line operations.
  sink_begin(false);
  const int w = a.thick ? 1 : 0;
  const adapter_clip_box clip = sink.clip;
  if (a.cx + a.rx + w >= clip.x0 && a.cx - a.rx - w <= clip.x1 && a.cy + a.ry + w >= clip.y0 &&
      a.cy - a.ry - w <= clip.y1) {
    if (a.rx == 0 && a.ry == 0) {
      for (int dy = -w; dy <= w; ++dy)
        for (int dx = -w; dx <= w; ++dx) sink_put(a.cx + dx, a.cy + dy);
    } else {
      arc_outline(a);
    }
  }
  sink_end();
}
