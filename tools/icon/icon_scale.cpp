// SPDX-License-Identifier: GPL-2.0-or-later
#include "icon_scale.h"

#include <algorithm>

#include <tarvelin/adapter.h>

namespace {

// The share of source pixel s in the icon pixel that covers [begin, end)
// of the source, in source pixels.
double overlap(double begin, double end, int32_t s) {
  return std::max(0.0, std::min(end, double(s + 1)) - std::max(begin, double(s)));
}

}  // namespace

std::vector<uint8_t> icon_scale(const uint8_t* screen, const icon_crop& crop, uint32_t size) {
  std::vector<uint8_t> rgba(size_t(size) * size * 4);
  const double step = double(crop.side) / size;
  for (uint32_t iy = 0; iy < size; ++iy) {
    const double y0 = iy * step, y1 = (iy + 1) * step;
    for (uint32_t ix = 0; ix < size; ++ix) {
      const double x0 = ix * step, x1 = (ix + 1) * step;
      double sum[3] = {0, 0, 0};
      double weight = 0;
      for (int32_t sy = int32_t(y0); sy < y1 && sy < crop.side; ++sy) {
        const double wy = overlap(y0, y1, sy);
        const uint8_t* row = screen + (crop.top + sy) * pc::ADAPTER_SCREEN_WIDTH + crop.left;
        for (int32_t sx = int32_t(x0); sx < x1 && sx < crop.side; ++sx) {
          const double w = wy * overlap(x0, x1, sx);
          const uint32_t c = pc::adapter_palette_rgb[row[sx] & 0x0F];
          sum[0] += w * double(c >> 16 & 0xFF);
          sum[1] += w * double(c >> 8 & 0xFF);
          sum[2] += w * double(c & 0xFF);
          weight += w;
        }
      }
      uint8_t* out = &rgba[(size_t(iy) * size + ix) * 4];
      for (int k = 0; k < 3; ++k) out[k] = uint8_t(sum[k] / weight + 0.5);
      out[3] = 255;
    }
  }
  return rgba;
}
