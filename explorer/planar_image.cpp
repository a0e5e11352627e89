// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures the explorer composes pixel by pixel (the screen's dithered
// fringes, the phasor chain) go to the screen as one image of the toolkit.
//
// The image's layout: two little-endian words, width - 1 and height - 1,
// then the rows from the top, each four planes of (width + 7) / 8 bytes, the
// plane of colour bit 3 first, bit 7 of a byte the leftmost pixel.
#include <bit>
#include <cstdint>
#include <cstring>

#include <tarvelin/graphics.h>
#include "explorer.h"

namespace {

constexpr int PLANES = 4;

void write_word(uint8_t* p, int value) {
  p[0] = uint8_t(value & 0xFF);
  p[1] = uint8_t((value >> 8) & 0xFF);
}

// Colour bit `bit` of eight pixels, one a byte in pixels (the first in the
// lowest byte), as one byte with the first pixel in bit 7: the multiply
// moves byte i's bit to bit 63 - i, and no two of them meet.
uint8_t plane_byte(uint64_t pixels, int bit) {
  static_assert(std::endian::native == std::endian::little);
  const uint64_t bits = (pixels >> bit) & 0x0101010101010101u;
  return uint8_t((bits * 0x8040201008040201u) >> 56);
}

}  // namespace

void put_pixel_picture(const screen_box& box, const uint8_t* pixels, int period, uint8_t* image) {
  const int width = box.x1 - box.x0 + 1, height = box.y1 - box.y0 + 1;
  const int plane_bytes = (width + 7) / 8, row_bytes = PLANES * plane_bytes;
  write_word(image, width - 1);
  write_word(image + 2, height - 1);
  uint8_t* const first_row = image + 4;
  const int packed = period < height ? period : height;
  for (int y = 0; y < packed; ++y) {
    const uint8_t* row = pixels + y * width;
    uint8_t* planes = first_row + y * row_bytes;
    for (int group = 0; group < plane_bytes; ++group) {
      // Eight pixels, the first in the lowest byte (the host is little-endian,
      // as the image's header words are); past the row's end 0.
      const int x0 = 8 * group, count = width - x0 < 8 ? width - x0 : 8;
      uint64_t v = 0;
      if (count == 8)
        std::memcpy(&v, row + x0, 8);
      else
        for (int i = 0; i < count; ++i) v |= uint64_t(row[x0 + i]) << (8 * i);
      // Black, most of the phasors' picture and the band's dark fringes,
      // needs no gathering.
      if (v == 0) {
        for (int p = 0; p < PLANES; ++p) planes[p * plane_bytes + group] = 0;
        continue;
      }
      for (int p = 0; p < PLANES; ++p)
        planes[p * plane_bytes + group] = plane_byte(v, PLANES - 1 - p);
    }
  }
  // The rows below repeat those above them, planes and all.
  for (int y = packed; y < height; ++y)
    std::memcpy(first_row + y * row_bytes, first_row + (y - packed) * row_bytes, size_t(row_bytes));
  gputimage(box.x0, box.y0, image, 0);
}
