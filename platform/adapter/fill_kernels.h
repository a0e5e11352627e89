// SPDX-License-Identifier: GPL-2.0-or-later
// The flood fill's scans along a row of screen pixels: where the pixels open
// to the fill begin and end. A pixel is open while it is not the border
// colour and the fill has not reached it yet (FILL_REACHED set).
//
// The fast forms test eight pixels as one 64-bit word, sixteen at once: with
// SSE2 a compare and the bytes' top bits, without it two words gathered by a
// multiplication. The plain forms look at one pixel at a time; the fast ones
// must give exactly what they give.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pc {

// The top bit of a pixel byte, free since colours take four bits: the flood
// fill marks the pixels it has reached with it and fills them when it knows
// them all, so the map needs no memory of its own and no clearing.
constexpr uint8_t FILL_REACHED = 0x80;

// One row as the fill sees it.
struct fill_row {
  const uint8_t* pixels;
  uint64_t wall;  // the border colour in every byte
};

inline fill_row fill_row_of(const uint8_t* pixels, uint8_t border) {
  return {pixels, 0x0101010101010101u * border};
}

inline bool fill_open(const fill_row& r, int x) {
  return r.pixels[x] != uint8_t(r.wall) && !(r.pixels[x] & FILL_REACHED);
}

// The first x in from..to whose openness is `want`; to + 1 when none.
// Reads no pixel outside from..to.
int fill_find(const fill_row& r, int from, int to, bool want);
int fill_find_plain(const fill_row& r, int from, int to, bool want);

// The last x in from..to going left (from >= to) whose openness is `want`;
// to - 1 when none. Reads no pixel outside to..from.
int fill_find_left(const fill_row& r, int from, int to, bool want);
int fill_find_left_plain(const fill_row& r, int from, int to, bool want);

namespace fill_detail {

constexpr uint64_t ONES = 0x0101010101010101u;
constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Fu;

inline uint64_t load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// 0x80 in each byte of v that is 0, exactly (no borrow between bytes).
inline uint64_t zero_bytes(uint64_t v) { return ~(((v & LOW7) + LOW7) | v | LOW7); }

// 0x80 in each byte of the eight pixels from x that are not open.
inline uint64_t blocked8(const fill_row& r, int x) {
  const uint64_t v = load8(r.pixels + x);
  return zero_bytes(v ^ r.wall) | (v & ONES * FILL_REACHED);
}

// One bit a pixel for the sixteen pixels from x, the first in bit 0: those not open.
inline uint32_t blocked16(const fill_row& r, int x) {
#if defined(__SSE2__)
  // The border colour compares to 0xFF and a reached pixel has its top bit:
  // the top bits say it all.
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.pixels + x));
  return uint32_t(
      _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(r.wall))), v)));
#else
  constexpr uint64_t GATHER = 0x0102040810204080u;  // byte j's bit 0 to bit 56 + j
  return uint32_t((blocked8(r, x) >> 7) * GATHER >> 56) |
         uint32_t((blocked8(r, x + 8) >> 7) * GATHER >> 56) << 8;
#endif
}

}  // namespace fill_detail

inline int fill_find(const fill_row& r, int from, int to, bool want) {
  using namespace fill_detail;
  int x = from;
  for (; x + 15 <= to; x += 16) {
    const uint32_t hit = want ? ~blocked16(r, x) & 0xFFFF : blocked16(r, x);
    if (hit != 0) return x + std::countr_zero(hit);
  }
  for (; x + 7 <= to; x += 8) {
    const uint64_t hit = want ? ~blocked8(r, x) & (ONES << 7) : blocked8(r, x);
    if (hit != 0) return x + std::countr_zero(hit) / 8;
  }
  while (x <= to && fill_open(r, x) != want) ++x;
  return x;
}

inline int fill_find_plain(const fill_row& r, int from, int to, bool want) {
  int x = from;
  while (x <= to && fill_open(r, x) != want) ++x;
  return x;
}

inline int fill_find_left(const fill_row& r, int from, int to, bool want) {
  using namespace fill_detail;
  int x = from;
  for (; x - 15 >= to; x -= 16) {
    const uint32_t hit = want ? ~blocked16(r, x - 15) & 0xFFFF : blocked16(r, x - 15);
    if (hit != 0) return x - std::countl_zero(hit << 16);
  }
  for (; x - 7 >= to; x -= 8) {
    const uint64_t hit = want ? ~blocked8(r, x - 7) & (ONES << 7) : blocked8(r, x - 7);
    if (hit != 0) return x - std::countl_zero(hit) / 8;
  }
  while (x >= to && fill_open(r, x) != want) --x;
  return x;
}

inline int fill_find_left_plain(const fill_row& r, int from, int to, bool want) {
  int x = from;
  while (x >= to && fill_open(r, x) != want) --x;
  return x;
}

}  // namespace pc
