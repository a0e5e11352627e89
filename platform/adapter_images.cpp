// Saved screen rectangles in the planar layout: two header words (width - 1,
// height - 1), then the rows from the top, each with four planes of
// (width + 7) / 8 bytes, the plane of colour bit 3 first, bit 7 of a byte the
// leftmost pixel.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/adapter_private.h"
#include "platform/display.h"

namespace {

constexpr int PLANES = 4;

uint16_t read_word(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void write_word(uint8_t* p, uint16_t value) {
  p[0] = uint8_t(value & 0xFF);
  p[1] = uint8_t(value >> 8);
}

}  // namespace

uint16_t imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  const uint32_t width = uint32_t(std::abs(right - left)) + 1;
  const uint32_t height = uint32_t(std::abs(bottom - top)) + 1;
  const uint32_t bytes = 4 + height * PLANES * ((width + 7) / 8);
  return bytes > 0xFFFF ? 0xFFFF : uint16_t(bytes);
}

void getimage(int16_t left, int16_t top, int16_t right, int16_t bottom, void* buffer) {
  if (!adapter_drawing_allowed() || buffer == nullptr) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int width = right - left + 1, height = bottom - top + 1;
  const int plane_bytes = (width + 7) / 8;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  write_word(out, uint16_t(width - 1));
  write_word(out + 2, uint16_t(height - 1));
  out += 4;
  for (int row = 0; row < height; ++row) {
    const int y = adapter.vp.top + top + row;
    std::memset(out, 0, size_t(PLANES * plane_bytes));
    if (y >= 0 && y < ADAPTER_SCREEN_HEIGHT) {
      for (int col = 0; col < width; ++col) {
        const int x = adapter.vp.left + left + col;
        if (x < 0 || x >= ADAPTER_SCREEN_WIDTH) continue;
        const uint8_t c = adapter_fb[y][x];
        const uint8_t bit = uint8_t(0x80 >> (col & 7));
        for (int p = 0; p < PLANES; ++p)
          if (c & (8 >> p)) out[p * plane_bytes + col / 8] |= bit;
      }
    }
    out += PLANES * plane_bytes;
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
  for (int row = 0; row < height; ++row, in += PLANES * plane_bytes) {
    const int y = y0 + row;
    if (y < clip.y0 || y > clip.y1) continue;
    for (int col = 0; col < width; ++col) {
      const int x = x0 + col;
      if (x < clip.x0 || x > clip.x1) continue;
      const uint8_t bit = uint8_t(0x80 >> (col & 7));
      uint8_t c = 0;
      for (int p = 0; p < PLANES; ++p)
        if (in[p * plane_bytes + col / 8] & bit) c |= uint8_t(8 >> p);
      uint8_t& pixel = adapter_fb[y][x];
      switch (op) {
        case ADAPTER_XOR:
          pixel ^= c;
          break;
        case ADAPTER_PUT_OR:
          pixel |= c;
          break;
        case ADAPTER_PUT_AND:
          pixel &= c;
          break;
        case ADAPTER_PUT_NOT:
          pixel = uint8_t(~c & 0x0F);
          break;
        default:
          pixel = c;
          break;
      }
    }
  }
  display_mark(int16_t(std::max(x0, int(clip.x0))), int16_t(std::max(y0, int(clip.y0))),
               int16_t(std::min(x0 + width - 1, int(clip.x1))),
               int16_t(std::min(y0 + height - 1, int(clip.y1))));
}
