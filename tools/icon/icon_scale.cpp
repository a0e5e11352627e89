// SPDX-License-Identifier: GPL-2.0-or-later
#include "icon_scale.h"

#include <cstdio>

namespace {

// Subsamples per pixel along each axis: a shape's edge that ends inside a
// pixel gives it a share in 1/256 steps, in integers, so that every run
// writes the same bytes.
constexpr int32_t SUB = 16;

// Whether the subsample at (px, py), in grid units times `scale`, lies in
// the shape (all in the same units).
bool inside(const icon_shape& s, int64_t scale, int64_t px, int64_t py) {
  const int64_t x0 = s.x * scale, y0 = s.y * scale;
  const int64_t x1 = (s.x + s.w) * scale, y1 = (s.y + s.h) * scale;
  if (px < x0 || px >= x1 || py < y0 || py >= y1) return false;
  const int64_t r = s.radius * scale;
  if (r == 0) return true;
  // In a corner square the point must lie within the corner's circle.
  const int64_t cx = px < x0 + r ? x0 + r : (px >= x1 - r ? x1 - r : px);
  const int64_t cy = py < y0 + r ? y0 + r : (py >= y1 - r ? y1 - r : py);
  const int64_t dx = px - cx, dy = py - cy;
  return dx * dx + dy * dy <= r * r;
}

}  // namespace

std::vector<uint8_t> icon_scale(const icon_design& design, uint32_t size) {
  std::vector<uint8_t> rgba(size_t(size) * size * 4, 0);
  // Subsample centres as integers: pixel p, subsample k lies at
  // (p * SUB + k + 1/2) / (size * SUB) of the side; doubled to stay whole,
  // and the shapes' units scaled by 2 * size * SUB / grid, all times grid.
  const int64_t scale = 2 * int64_t(size) * SUB;
  for (uint32_t y = 0; y < size; ++y) {
    for (uint32_t x = 0; x < size; ++x) {
      uint8_t* out = &rgba[(size_t(y) * size + x) * 4];
      for (size_t i = 0; i < design.count; ++i) {
        const icon_shape& s = design.shapes[i];
        // The pixel [x, x + 1) against the shape, both times size * grid.
        const int64_t g = design.grid, n = size;
        const int64_t left = x * g, right = (x + 1) * g, top = y * g, bottom = (y + 1) * g;
        if (right <= s.x * n || left >= (s.x + s.w) * n || bottom <= s.y * n ||
            top >= (s.y + s.h) * n)
          continue;
        const bool whole = s.radius == 0 && left >= s.x * n && right <= (s.x + s.w) * n &&
                           top >= s.y * n && bottom <= (s.y + s.h) * n;
        uint32_t covered = whole ? SUB * SUB : 0;
        for (int32_t ky = 0; ky < SUB && !whole; ++ky) {
          const int64_t py = (int64_t(y) * SUB + ky) * 2 * design.grid + design.grid;
          for (int32_t kx = 0; kx < SUB; ++kx) {
            const int64_t px = (int64_t(x) * SUB + kx) * 2 * design.grid + design.grid;
            covered += inside(s, scale, px, py) ? 1 : 0;
          }
        }
        if (covered == 0) continue;
        // The shape over what is there, in straight alpha: a = a_s + a_d (1 - a_s).
        const uint32_t as = covered * 255 / (SUB * SUB), ad = out[3];
        const uint32_t a = as * 255 + ad * (255 - as);  // times 255
        const uint32_t colour[3] = {s.rgb >> 16 & 0xFF, s.rgb >> 8 & 0xFF, s.rgb & 0xFF};
        for (int k = 0; k < 3; ++k)
          out[k] = uint8_t((colour[k] * as * 255 + out[k] * ad * (255 - as) + a / 2) / a);
        out[3] = uint8_t((a + 127) / 255);
      }
    }
  }
  return rgba;
}

std::string icon_svg(const icon_design& design) {
  char line[160];
  std::snprintf(line, sizeof line,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%u\" height=\"%u\" "
                "viewBox=\"0 0 %u %u\">\n",
                design.grid, design.grid, design.grid, design.grid);
  std::string svg = line;
  for (size_t i = 0; i < design.count; ++i) {
    const icon_shape& s = design.shapes[i];
    std::snprintf(line, sizeof line,
                  "  <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"%d\" "
                  "fill=\"#%06X\"/>\n",
                  s.x, s.y, s.w, s.h, s.radius, unsigned(s.rgb));
    svg += line;
  }
  svg += "</svg>\n";
  return svg;
}
