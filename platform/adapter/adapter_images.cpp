// SPDX-License-Identifier: GPL-2.0-or-later
// Saved screen rectangles in the planar layout: two header words (width - 1,
// height - 1), then the rows from the top, each with four planes of
// (width + 7) / 8 bytes, the plane of colour bit 3 first, bit 7 of a byte the
// leftmost pixel. A row at a time moves through image_kernels.h.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <tarvelin/display.h>
#include "adapter_internal.h"
#include "adapter_sink.h"
#include "image_kernels.h"

namespace pc {

namespace {

constexpr int PLANES = IMAGE_PLANES;

uint16_t read_word(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void write_word(uint8_t* p, uint16_t value) { std::memcpy(p, &value, 2); }

}  // namespace

uint16_t imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  const uint32_t width = uint32_t(std::abs(right - left)) + 1;
  const uint32_t height = uint32_t(std::abs(bottom - top)) + 1;
  const uint32_t bytes = 4 + height * PLANES * ((width + 7) / 8);
  return bytes > 0xFFFF ? 0xFFFF : uint16_t(bytes);
}

void getimage(int16_t left, int16_t top, int16_t right, int16_t bottom, void* buffer) {
  if (!adapter_drawing_allowed() || buffer == nullptr) return;
  // No buffer sized by imagesize can hold more than 64K - 1 bytes.
  if (imagesize(left, top, right, bottom) == 0xFFFF) {
    adapter_set_error(ADAPTER_ERR_GENERIC);
    return;
  }
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int width = right - left + 1, height = bottom - top + 1;
  const int plane_bytes = (width + 7) / 8;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  write_word(out, uint16_t(width - 1));
  write_word(out + 2, uint16_t(height - 1));
  out += 4;
  const int x0 = adapter.vp.left + left;
  // Columns of the image that lie on the screen; the rest read as 0.
  const int first = std::max(0, -x0), last = std::min(width - 1, ADAPTER_SCREEN_WIDTH - 1 - x0);
  for (int row = 0; row < height; ++row, out += PLANES * plane_bytes) {
    const int y = adapter.vp.top + top + row;
    if (y < 0 || y >= ADAPTER_SCREEN_HEIGHT || first > last) {
      std::memset(out, 0, size_t(PLANES * plane_bytes));
      continue;
    }
    image_get_row(sink_screen_row(y), x0, first, last, out, plane_bytes);
  }
}

void putimage(int16_t left, int16_t top, const void* buffer, int16_t op) {
  if (!adapter_drawing_allowed() || buffer == nullptr) return;
  const uint8_t* in = static_cast<const uint8_t*>(buffer);
  const int width = read_word(in) + 1, height = read_word(in + 2) + 1;
  const int plane_bytes = (width + 7) / 8;
  in += 4;
  const adapter_clip_box clip = adapter_clip();
  const int x0 = adapter.vp.left + left, y0 = adapter.vp.top + top;
  // The part of the image inside the clip box, in image columns and rows.
  const int first_col = std::max(0, clip.x0 - x0), last_col = std::min(width - 1, clip.x1 - x0);
  const int first_row = std::max(0, clip.y0 - y0), last_row = std::min(height - 1, clip.y1 - y0);
  if (first_col > last_col || first_row > last_row) return;
  for (int row = first_row; row <= last_row; ++row)
    sink_image_row(y0 + row, x0, in + size_t(row) * PLANES * size_t(plane_bytes), plane_bytes,
                   first_col, last_col, op);
  sink_mark_area(x0 + first_col, y0 + first_row, x0 + last_col, y0 + last_row);
}

}  // namespace pc
