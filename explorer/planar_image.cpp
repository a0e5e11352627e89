// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures the explorer composes pixel by pixel (the screen's dithered
// fringes, the phasor chain) go to the screen as one image of the toolkit.
//
// The image's layout: two little-endian words, width - 1 and height - 1,
// then the rows from the top, each four planes of (width + 7) / 8 bytes, the
// plane of colour bit 3 first, bit 7 of a byte the leftmost pixel.
#include <array>
#include <cstdint>
#include <cstring>

#include <tarvelin/graphics.h>
#include "explorer.h"

namespace {

constexpr int PLANES = 4;

// A colour's four plane bits at bit 7 of four bytes, the plane of colour
// bit 3 in the lowest: eight pixels, each shifted to its place, OR into the
// planes' bytes of their group at once.
constexpr std::array<uint32_t, 16> PLANE_BITS = [] {
  std::array<uint32_t, 16> t{};
  for (uint32_t colour = 0; colour < 16; ++colour)
    for (int p = 0; p < PLANES; ++p)
      if ((colour >> (PLANES - 1 - p)) & 1) t[colour] |= 0x80u << (8 * p);
  return t;
}();

void write_word(uint8_t* p, int value) {
  p[0] = uint8_t(value & 0xFF);
  p[1] = uint8_t((value >> 8) & 0xFF);
}

}  // namespace

void put_pixel_picture(const screen_box& box, const uint8_t* pixels, uint8_t* image) {
  const int width = box.x1 - box.x0 + 1, height = box.y1 - box.y0 + 1;
  const int plane_bytes = (width + 7) / 8;
  write_word(image, width - 1);
  write_word(image + 2, height - 1);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + y * width;
    uint8_t* planes = image + 4 + y * PLANES * plane_bytes;
    for (int group = 0; group < plane_bytes; ++group) {
      const int x0 = 8 * group;
      uint32_t bits = 0;
      if (x0 + 8 <= width) {  // a whole group: a loop of fixed length, unrolled
        for (int i = 0; i < 8; ++i) bits |= PLANE_BITS[row[x0 + i] & 0x0F] >> i;
      } else {
        for (int i = 0; x0 + i < width; ++i) bits |= PLANE_BITS[row[x0 + i] & 0x0F] >> i;
      }
      for (int p = 0; p < PLANES; ++p) planes[p * plane_bytes + group] = uint8_t(bits >> (8 * p));
    }
  }
  gputimage(box.x0, box.y0, image, 0);
}
