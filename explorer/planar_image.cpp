// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures the explorer composes pixel by pixel (the screen's dithered
// fringes, the phasor chain) go to the screen as one image of the toolkit.
#include <cstring>

#include <tarvelin/graphics.h>
#include "explorer.h"

void put_pixel_picture(const screen_box& box, const uint8_t* pixels, uint8_t* image) {
  constexpr int PLANES = 4;
  const int width = box.x1 - box.x0 + 1, height = box.y1 - box.y0 + 1;
  const int plane_bytes = (width + 7) / 8;
  // The header as the toolkit writes it, then every pixel replaced.
  ggetimage(box.x0, box.y0, box.x1, box.y1, image);
  std::memset(image + 4, 0, size_t(height * PLANES * plane_bytes));
  for (int y = 0; y < height; ++y) {
    uint8_t* planes = image + 4 + y * PLANES * plane_bytes;
    for (int x = 0; x < width; ++x) {
      const uint8_t colour = pixels[y * width + x], bit = uint8_t(0x80 >> (x & 7));
      // The plane of colour bit 3 comes first.
      for (int p = 0; p < PLANES; ++p)
        if ((colour >> (PLANES - 1 - p)) & 1) planes[p * plane_bytes + x / 8] |= bit;
    }
  }
  gputimage(box.x0, box.y0, image, 0);
}
