// SPDX-License-Identifier: GPL-2.0-or-later
// The rows of saved screen rectangles, between screen pixels (a byte each, the
// colour in the low four bits) and the planar layout: four planes of
// plane_bytes bytes, the plane of colour bit 3 first, bit 7 of a byte the
// leftmost of its eight columns.
//
// Eight pixels that lie wholly on the screen move as one 64-bit word, the
// leftmost in the lowest byte. A multiplication gathers one plane byte from
// such a word; a table spreads a plane byte back over eight pixels. Where
// SSE2 is there, sixteen pixels are gathered at once: each plane's bit moved
// to the top of its byte and the sixteen tops taken as two plane bytes; that
// is a quarter of the work. The plain forms take a bit at a time; the fast
// ones must give exactly what they give.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <tarvelin/adapter.h>

namespace pc {

constexpr int IMAGE_PLANES = 4;

// The plane bytes of an image row of plane_bytes groups of eight columns,
// plane p at out + p * plane_bytes: column col is row[x0 + col] for
// first <= col <= last and 0 elsewhere. Bits above the colour's four are
// left out.
void image_get_row(const uint8_t* row, int x0, int first, int last, uint8_t* out, int plane_bytes);
void image_get_row_plain(const uint8_t* row, int x0, int first, int last, uint8_t* out,
                         int plane_bytes);

// Columns from..to (0 <= from <= to) of an image row, its planes laid out as
// above, combined into row[x0 + col] by op (ADAPTER_COPY, ADAPTER_XOR,
// ADAPTER_PUT_OR, ADAPTER_PUT_AND or ADAPTER_PUT_NOT). Columns outside
// from..to are not read, padding bits included.
void image_put_row(uint8_t* row, int x0, const uint8_t* planes, int plane_bytes, int from, int to,
                   int16_t op);
void image_put_row_plain(uint8_t* row, int x0, const uint8_t* planes, int plane_bytes, int from,
                         int to, int16_t op);

namespace image_detail {

static_assert(std::endian::native == std::endian::little, "pixel words assume little endian");

constexpr uint64_t LOW_BITS = 0x0101010101010101u;  // bit 0 of every byte

inline void write_word(uint8_t* p, uint16_t value) { std::memcpy(p, &value, 2); }

// A plane byte as its bit of eight pixel bytes, bit 7 into the first pixel:
// of[p] for the plane of colour bit 3 - p.
inline constexpr auto SPREAD = [] {
  struct table {
    uint64_t of[IMAGE_PLANES][256];
  } t{};
  for (int p = 0; p < IMAGE_PLANES; ++p)
    for (int b = 0; b < 256; ++b)
      for (int j = 0; j < 8; ++j)
        if (b & (0x80 >> j)) t.of[p][b] |= uint64_t(8 >> p) << (8 * j);
  return t;
}();

// Eight pixels as their four plane bytes, colour bit 3 in the lowest byte:
// one multiplication gathers a bit of every pixel into one byte.
inline uint32_t planes_of(uint64_t pixels) {
  constexpr uint64_t GATHER = 0x8040201008040201u;  // pixel j's bit to bit 7 - j of the top byte
  uint32_t planes = 0;
  for (int p = 0; p < IMAGE_PLANES; ++p)
    planes |= uint32_t(((pixels >> (3 - p)) & LOW_BITS) * GATHER >> 56) << (8 * p);
  return planes;
}

inline void put_planes(uint8_t* out, int plane_bytes, uint32_t planes) {
  for (int p = 0; p < IMAGE_PLANES; ++p) out[p * plane_bytes] = uint8_t(planes >> (8 * p));
}

// Eight pixels from their four plane bytes.
inline uint64_t pixels_of(const uint8_t* planes, int plane_bytes) {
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
inline void put_groups(uint8_t* dst, const uint8_t* planes, int plane_bytes, int groups,
                       int16_t op) {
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

// Columns from..to of a row, through the groups of eight they lie in.
inline void put_pixels(uint8_t* row, int x0, const uint8_t* planes, int plane_bytes, int from,
                       int to, int16_t op) {
  for (int col = from; col <= to;) {
    const uint64_t image = pixels_of(planes + col / 8, plane_bytes);
    for (const int end = std::min(to, col | 7); col <= end; ++col)
      row[x0 + col] = combine<uint8_t>(row[x0 + col], uint8_t(image >> 8 * (col & 7)), op, 0x0F);
  }
}

}  // namespace image_detail

inline void image_get_row(const uint8_t* row, int x0, int first, int last, uint8_t* out,
                          int plane_bytes) {
  using namespace image_detail;
  // Groups of eight columns wholly in first..last, g_from..g_to.
  const int g_from = (first + 7) / 8, g_to = (last + 1) / 8 - 1;
  int g = g_from;
#if defined(__SSE2__)
  for (; g + 1 <= g_to; g += 2) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x0 + 8 * g));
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
    std::memcpy(&pixels, row + x0 + 8 * g, 8);
    put_planes(out + g, plane_bytes, planes_of(pixels));
  }
  // The groups at the ends, cut by first or last.
  for (g = 0; g < plane_bytes; ++g) {
    if (g >= g_from && g <= g_to) {
      g = g_to;
      continue;
    }
    uint8_t group[8] = {};
    const int from = std::max(8 * g, first), to = std::min(8 * g + 7, last);
    if (from <= to) std::memcpy(group + (from - 8 * g), row + x0 + from, size_t(to - from + 1));
    uint64_t pixels;
    std::memcpy(&pixels, group, 8);
    put_planes(out + g, plane_bytes, planes_of(pixels));
  }
}

inline void image_get_row_plain(const uint8_t* row, int x0, int first, int last, uint8_t* out,
                                int plane_bytes) {
  // An empty row may come with no buffer at all.
  if (plane_bytes > 0) std::memset(out, 0, size_t(IMAGE_PLANES * plane_bytes));
  for (int col = 0; col < 8 * plane_bytes; ++col) {
    const uint8_t pixel = col >= first && col <= last ? row[x0 + col] : 0;
    for (int p = 0; p < IMAGE_PLANES; ++p)
      if (pixel >> (3 - p) & 1) out[p * plane_bytes + col / 8] |= uint8_t(0x80 >> (col % 8));
  }
}

inline void image_put_row(uint8_t* row, int x0, const uint8_t* planes, int plane_bytes, int from,
                          int to, int16_t op) {
  using namespace image_detail;
  // Groups of eight columns wholly in from..to; padding bits lie beyond the
  // image's last column, so these never read them.
  const int g_from = (from + 7) / 8, g_to = (to + 1) / 8 - 1;
  if (g_from > g_to) {
    put_pixels(row, x0, planes, plane_bytes, from, to, op);
    return;
  }
  put_groups(row + x0 + 8 * g_from, planes + g_from, plane_bytes, g_to - g_from + 1, op);
  put_pixels(row, x0, planes, plane_bytes, from, 8 * g_from - 1, op);
  put_pixels(row, x0, planes, plane_bytes, 8 * (g_to + 1), to, op);
}

inline void image_put_row_plain(uint8_t* row, int x0, const uint8_t* planes, int plane_bytes,
                                int from, int to, int16_t op) {
  for (int col = from; col <= to; ++col) {
    uint8_t image = 0;
    for (int p = 0; p < IMAGE_PLANES; ++p)
      image |= uint8_t((planes[p * plane_bytes + col / 8] >> (7 - col % 8) & 1) << (3 - p));
    uint8_t& pixel = row[x0 + col];
    if (op == ADAPTER_XOR)
      pixel = pixel ^ image;
    else if (op == ADAPTER_PUT_OR)
      pixel = pixel | image;
    else if (op == ADAPTER_PUT_AND)
      pixel = pixel & image;
    else if (op == ADAPTER_PUT_NOT)
      pixel = 0x0F - image;
    else
      pixel = image;
  }
}

}  // namespace pc
