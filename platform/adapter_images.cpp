// SPDX-License-Identifier: GPL-2.0-or-later
// Saved screen rectangles in the planar layout: two header words (width - 1,
// height - 1), then the rows from the top, each with four planes of
// (width + 7) / 8 bytes, the plane of colour bit 3 first, bit 7 of a byte the
// leftmost pixel.
//
// Eight pixels that lie wholly on the screen (inside the clip box) move as
// one 64-bit word: one byte a pixel, the leftmost in the lowest byte. A
// multiplication gathers one plane byte from such a word; a table spreads a
// plane byte back over eight pixels. Where SSE2 is there, sixteen pixels are
// gathered at once: each plane's bit moved to the top of its byte and the
// sixteen tops taken as two plane bytes; that is a quarter of the work.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/adapter_internal.h"
#include "platform/display.h"

namespace pc {

namespace {

static_assert(std::endian::native == std::endian::little, "pixel words assume little endian");

constexpr int PLANES = 4;
constexpr uint64_t LOW_BITS = 0x0101010101010101u;  // bit 0 of every byte

uint16_t read_word(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void write_word(uint8_t* p, uint16_t value) { std::memcpy(p, &value, 2); }

// A plane byte as its bit of eight pixel bytes, bit 7 into the first pixel:
// of[p] for the plane of colour bit 3 - p.
constexpr auto SPREAD = [] {
  struct table {
    uint64_t of[PLANES][256];
  } t{};
  for (int p = 0; p < PLANES; ++p)
    for (int b = 0; b < 256; ++b)
      for (int j = 0; j < 8; ++j)
        if (b & (0x80 >> j)) t.of[p][b] |= uint64_t(8 >> p) << (8 * j);
  return t;
}();

// Eight pixels as their four plane bytes, colour bit 3 in the lowest byte:
// one multiplication gathers a bit of every pixel into one byte.
uint32_t planes_of(uint64_t pixels) {
  constexpr uint64_t GATHER = 0x8040201008040201u;  // pixel j's bit to bit 7 - j of the top byte
  uint32_t planes = 0;
  for (int p = 0; p < PLANES; ++p)
    planes |= uint32_t(((pixels >> (3 - p)) & LOW_BITS) * GATHER >> 56) << (8 * p);
  return planes;
}

// Eight pixels from their four plane bytes.
uint64_t pixels_of(const uint8_t* planes, int plane_bytes) {
  return SPREAD.of[0][planes[0]] | SPREAD.of[1][planes[plane_bytes]] |
         SPREAD.of[2][planes[2 * plane_bytes]] | SPREAD.of[3][planes[3 * plane_bytes]];
}

template <typename T>
T combine(T pixel, T image, int16_t op, T colour_bits) {
  switch (op) {
    case ADAPTER_XOR:
      return pixel ^ image;
    case ADAPTER_PUT_OR:
      return pixel | image;
    case ADAPTER_PUT_AND:
      return pixel & image;
    case ADAPTER_PUT_NOT:
      return ~image & colour_bits;
    default:
      return image;
  }
}

template <int16_t OP>
void put_groups_as(uint8_t* dst, const uint8_t* planes, int plane_bytes, int groups) {
  for (int g = 0; g < groups; ++g) {
    uint64_t pixels;
    std::memcpy(&pixels, dst + 8 * g, 8);
    pixels = combine<uint64_t>(pixels, pixels_of(planes + g, plane_bytes), OP, 0x0F * LOW_BITS);
    std::memcpy(dst + 8 * g, &pixels, 8);
  }
}

// One loop for each operation, so that the choice is not made per group.
void put_groups(uint8_t* dst, const uint8_t* planes, int plane_bytes, int groups, int16_t op) {
  switch (op) {
    case ADAPTER_XOR:
      return put_groups_as<ADAPTER_XOR>(dst, planes, plane_bytes, groups);
    case ADAPTER_PUT_OR:
      return put_groups_as<ADAPTER_PUT_OR>(dst, planes, plane_bytes, groups);
    case ADAPTER_PUT_AND:
      return put_groups_as<ADAPTER_PUT_AND>(dst, planes, plane_bytes, groups);
    case ADAPTER_PUT_NOT:
      return put_groups_as<ADAPTER_PUT_NOT>(dst, planes, plane_bytes, groups);
    default:
      return put_groups_as<ADAPTER_COPY>(dst, planes, plane_bytes, groups);
  }
}

// Image columns from..to of a row, through the groups of eight they lie in.
void put_pixels(uint8_t* dst, const uint8_t* planes, int plane_bytes, int from, int to,
                int16_t op) {
  for (int col = from; col <= to;) {
    const uint64_t image = pixels_of(planes + col / 8, plane_bytes);
    for (const int end = std::min(to, col | 7); col <= end; ++col)
      dst[col] = combine<uint8_t>(dst[col], uint8_t(image >> 8 * (col & 7)), op, 0x0F);
  }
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
  // Groups of eight columns wholly on the screen, g_from..g_to.
  const int g_from = (first + 7) / 8, g_to = (last + 1) / 8 - 1;
  for (int row = 0; row < height; ++row, out += PLANES * plane_bytes) {
    const int y = adapter.vp.top + top + row;
    if (y < 0 || y >= ADAPTER_SCREEN_HEIGHT || first > last) {
      std::memset(out, 0, size_t(PLANES * plane_bytes));
      continue;
    }
    const uint8_t* src = adapter_fb[y];
    int g = g_from;
#if defined(__SSE2__)
    for (; g + 1 <= g_to; g += 2) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x0 + 8 * g));
      // The first pixel of each eight to the top byte: the mask's bit 7.
      v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
      v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
      v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
      // Shifts within 16-bit lanes keep each byte's bit in its own byte's top.
      write_word(out + g, uint16_t(_mm_movemask_epi8(_mm_slli_epi16(v, 4))));
      write_word(out + plane_bytes + g, uint16_t(_mm_movemask_epi8(_mm_slli_epi16(v, 5))));
      write_word(out + 2 * plane_bytes + g, uint16_t(_mm_movemask_epi8(_mm_slli_epi16(v, 6))));
      write_word(out + 3 * plane_bytes + g, uint16_t(_mm_movemask_epi8(_mm_slli_epi16(v, 7))));
    }
#endif
    for (; g <= g_to; ++g) {
      uint64_t pixels;
      std::memcpy(&pixels, src + x0 + 8 * g, 8);
      const uint32_t planes = planes_of(pixels);
      out[g] = uint8_t(planes);
      out[plane_bytes + g] = uint8_t(planes >> 8);
      out[2 * plane_bytes + g] = uint8_t(planes >> 16);
      out[3 * plane_bytes + g] = uint8_t(planes >> 24);
    }
    // The groups at the ends, partly off the screen or cut by the width.
    for (int g = 0; g < plane_bytes; ++g) {
      if (g >= g_from && g <= g_to) {
        g = g_to;
        continue;
      }
      uint8_t group[8] = {};
      const int from = std::max(8 * g, first), to = std::min(8 * g + 7, last);
      if (from <= to) std::memcpy(group + (from - 8 * g), src + x0 + from, size_t(to - from + 1));
      uint64_t pixels;
      std::memcpy(&pixels, group, 8);
      const uint32_t planes = planes_of(pixels);
      for (int p = 0; p < PLANES; ++p) out[p * plane_bytes + g] = uint8_t(planes >> (8 * p));
    }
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
  // Groups of eight image columns wholly inside the clip box; padding bits
  // lie beyond last_col, so these never read them.
  const int g_from = (first_col + 7) / 8, g_to = (last_col + 1) / 8 - 1;
  for (int row = first_row; row <= last_row; ++row) {
    const uint8_t* planes = in + size_t(row) * PLANES * size_t(plane_bytes);
    uint8_t* dst = adapter_fb[y0 + row];
    if (g_from > g_to) {
      put_pixels(dst + x0, planes, plane_bytes, first_col, last_col, op);
      continue;
    }
    put_groups(dst + x0 + 8 * g_from, planes + g_from, plane_bytes, g_to - g_from + 1, op);
    put_pixels(dst + x0, planes, plane_bytes, first_col, 8 * g_from - 1, op);
    put_pixels(dst + x0, planes, plane_bytes, 8 * (g_to + 1), last_col, op);
  }
  display_mark(int16_t(x0 + first_col), int16_t(y0 + first_row), int16_t(x0 + last_col),
               int16_t(y0 + last_row));
}

}  // namespace pc
