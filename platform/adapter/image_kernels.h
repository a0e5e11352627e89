// SPDX-License-Identifier: GPL-2.0-or-later
// The rows of saved screen rectangles, between screen pixels (a byte each, the
// colour in the low four bits) and the planar layout: four planes of
// plane_bytes bytes, the plane of colour bit 3 first, bit 7 of a byte the
// leftmost of its eight columns.
//
// Eight pixels that lie wholly on the screen move as one 64-bit word, the
// leftmost in the lowest byte. A multiplication gathers one plane byte from
// such a word; a table spreads a plane byte back over eight pixels. Where
// SSE2 is there, sixteen pixels are gathered at once: the colour moved to
// the top nibble of each byte, the sixteen tops taken as two plane bytes,
// and each byte doubled for the next plane; the byte mask instruction is
// the bound, one for each plane of sixteen pixels. The groups cut by the
// ends of the columns are put together a byte at a time in a register,
// never through memory, where an eight-byte load of bytes just stored
// waits for them. The plain forms take a bit at a time; the fast ones must
// give exactly what they give.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the processor may have AVX2 the groups go 32 pixels at a time
// through functions compiled for it, chosen when the processor says so.
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#define PC_IMAGE_AVX2 1
#include <immintrin.h>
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

#if defined(PC_IMAGE_AVX2)
// Whether the AVX2 forms are taken; the kernels' tests turn it off to hold
// the SSE2 forms as well.
inline bool use_avx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

// The planes of the first groups of eight pixels at src, four groups at a
// time, as the SSE2 loop below does two: how many groups it did.
[[gnu::target("avx2")]] inline int get_groups_avx2(const uint8_t* src, uint8_t* out,
                                                   int plane_bytes, int groups) {
  int g = 0;
  for (; g + 4 <= groups; g += 4) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 8 * g));
    v = _mm256_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    v = _mm256_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    v = _mm256_or_si256(_mm256_slli_epi16(v, 12), _mm256_srli_epi16(v, 4));
    for (int p = 0; p < IMAGE_PLANES; ++p, v = _mm256_add_epi8(v, v)) {
      const uint32_t mask = uint32_t(_mm256_movemask_epi8(v));
      std::memcpy(out + p * plane_bytes + g, &mask, 4);
    }
  }
  return g;
}

// The first groups of eight pixels at dst from their planes, combined by
// OP, four groups at a time: each plane's four bytes spread over their
// pixels' bytes (byte i takes plane byte i / 8), each pixel's bit tested
// and its colour bit set: how many groups it did.
template <int16_t OP>
[[gnu::target("avx2")]] inline int put_groups_avx2(uint8_t* dst, const uint8_t* planes,
                                                   int plane_bytes, int groups) {
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2,
                                          2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
  const __m256i bit = _mm256_set1_epi64x(int64_t(0x0102040810204080u));
  int g = 0;
  for (; g + 4 <= groups; g += 4) {
    __m256i image = _mm256_setzero_si256();
    for (int p = 0; p < IMAGE_PLANES; ++p) {
      int32_t bytes;
      std::memcpy(&bytes, planes + p * plane_bytes + g, 4);
      const __m256i b =
          _mm256_and_si256(_mm256_shuffle_epi8(_mm256_set1_epi32(bytes), spread), bit);
      image = _mm256_or_si256(
          image, _mm256_and_si256(_mm256_cmpeq_epi8(b, bit), _mm256_set1_epi8(char(8 >> p))));
    }
    __m256i* const out = reinterpret_cast<__m256i*>(dst + 8 * g);
    const __m256i pixel = _mm256_loadu_si256(out);
    if (OP == ADAPTER_XOR)
      image = _mm256_xor_si256(pixel, image);
    else if (OP == ADAPTER_PUT_OR)
      image = _mm256_or_si256(pixel, image);
    else if (OP == ADAPTER_PUT_AND)
      image = _mm256_and_si256(pixel, image);
    else if (OP == ADAPTER_PUT_NOT)
      image = _mm256_xor_si256(image, _mm256_set1_epi8(0x0F));
    _mm256_storeu_si256(out, image);
  }
  return g;
}
#endif

// Columns from..to of a row, through the groups of eight they lie in, a
// pixel at a time: the ends cut by from or to, a few columns each, inlined
// into the row's loop so that a row does not pay two calls for them.
template <int16_t OP>
[[gnu::always_inline]] inline void put_pixels_as(uint8_t* row, int x0, const uint8_t* planes,
                                                 int plane_bytes, int from, int to) {
  for (int col = from; col <= to;) {
    const uint64_t image = pixels_of(planes + col / 8, plane_bytes);
    for (const int end = std::min(to, col | 7); col <= end; ++col)
      row[x0 + col] = combine<uint8_t>(row[x0 + col], uint8_t(image >> 8 * (col & 7)), OP, 0x0F);
  }
}

// One loop for each operation, so that the choice is made once a row. The
// four planes through pointers of their own: the groups' loop then needs
// nothing but the group's index.
template <int16_t OP>
void put_row_as(uint8_t* row, int x0, const uint8_t* planes, int plane_bytes, int from, int to) {
  // Groups of eight columns wholly in from..to; padding bits lie beyond the
  // image's last column, so these never read them.
  const int g_from = (from + 7) / 8, g_to = (to + 1) / 8 - 1;
  if (g_from > g_to) {
    put_pixels_as<OP>(row, x0, planes, plane_bytes, from, to);
    return;
  }
  const uint8_t* const p0 = planes;
  const uint8_t* const p1 = planes + plane_bytes;
  const uint8_t* const p2 = planes + 2 * plane_bytes;
  const uint8_t* const p3 = planes + 3 * plane_bytes;
  uint8_t* const dst = row + x0;
  int g = g_from;
#if defined(PC_IMAGE_AVX2)
  if (use_avx2) g += put_groups_avx2<OP>(dst + 8 * g, planes + g, plane_bytes, g_to - g + 1);
#endif
  for (; g <= g_to; ++g) {
    const uint64_t image =
        SPREAD.of[0][p0[g]] | SPREAD.of[1][p1[g]] | SPREAD.of[2][p2[g]] | SPREAD.of[3][p3[g]];
    uint64_t pixels = 0;
    if (OP != ADAPTER_COPY && OP != ADAPTER_PUT_NOT) std::memcpy(&pixels, dst + 8 * g, 8);
    pixels = combine<uint64_t>(pixels, image, OP, 0x0F * LOW_BITS);
    std::memcpy(dst + 8 * g, &pixels, 8);
  }
  put_pixels_as<OP>(row, x0, planes, plane_bytes, from, 8 * g_from - 1);
  put_pixels_as<OP>(row, x0, planes, plane_bytes, 8 * (g_to + 1), to);
}

}  // namespace image_detail

inline void image_get_row(const uint8_t* row, int x0, int first, int last, uint8_t* out,
                          int plane_bytes) {
  using namespace image_detail;
  // Groups of eight columns wholly in first..last, g_from..g_to.
  const int g_from = (first + 7) / 8, g_to = (last + 1) / 8 - 1;
  int g = g_from;
#if defined(PC_IMAGE_AVX2)
  if (use_avx2 && g <= g_to)
    g += get_groups_avx2(row + x0 + 8 * g, out + g, plane_bytes, g_to - g + 1);
#endif
#if defined(__SSE2__)
  for (; g + 1 <= g_to; g += 2) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x0 + 8 * g));
    // The first pixel of each eight to the top byte, the mask's bit 7: the
    // words reversed here, the bytes of each word swapped below.
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    // Each byte's colour in its top nibble, taken from the other byte of its
    // word; what stays below is never doubled up to bit 7.
    v = _mm_or_si128(_mm_slli_epi16(v, 12), _mm_srli_epi16(v, 4));
    write_word(out + g, uint16_t(_mm_movemask_epi8(v)));
    v = _mm_add_epi8(v, v);
    write_word(out + plane_bytes + g, uint16_t(_mm_movemask_epi8(v)));
    v = _mm_add_epi8(v, v);
    write_word(out + 2 * plane_bytes + g, uint16_t(_mm_movemask_epi8(v)));
    v = _mm_add_epi8(v, v);
    write_word(out + 3 * plane_bytes + g, uint16_t(_mm_movemask_epi8(v)));
  }
#endif
  for (; g <= g_to; ++g) {
    uint64_t pixels;
    std::memcpy(&pixels, row + x0 + 8 * g, 8);
    put_planes(out + g, plane_bytes, planes_of(pixels));
  }
  // The groups outside g_from..g_to: cut by first or last, or wholly off.
  const auto cut_group = [&](int group) {
    uint64_t pixels = 0;
    const int from = std::max(8 * group, first), to = std::min(8 * group + 7, last);
    for (int col = from; col <= to; ++col)
      pixels |= uint64_t(row[x0 + col]) << 8 * (col - 8 * group);
    put_planes(out + group, plane_bytes, planes_of(pixels));
  };
  if (g_from > g_to) {
    for (g = 0; g < plane_bytes; ++g) cut_group(g);
    return;
  }
  for (g = 0; g < g_from; ++g) cut_group(g);
  for (g = g_to + 1; g < plane_bytes; ++g) cut_group(g);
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
  switch (op) {
    case ADAPTER_XOR:
      return put_row_as<ADAPTER_XOR>(row, x0, planes, plane_bytes, from, to);
    case ADAPTER_PUT_OR:
      return put_row_as<ADAPTER_PUT_OR>(row, x0, planes, plane_bytes, from, to);
    case ADAPTER_PUT_AND:
      return put_row_as<ADAPTER_PUT_AND>(row, x0, planes, plane_bytes, from, to);
    case ADAPTER_PUT_NOT:
      return put_row_as<ADAPTER_PUT_NOT>(row, x0, planes, plane_bytes, from, to);
    default:
      return put_row_as<ADAPTER_COPY>(row, x0, planes, plane_bytes, from, to);
  }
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
