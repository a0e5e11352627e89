// SPDX-License-Identifier: GPL-2.0-or-later
// The GIF writer's work along rows of pixels (a byte each): comparing two
// pictures' rows, finding runs of one pixel, and writing a frame's row with
// the pixels that stay marked GIF_UNCHANGED.
//
// The fast forms take sixteen pixels at once with SSE2, eight as one 64-bit
// word without it, and mark 64 pixels at a time with an addition that
// carries along runs of bits. The plain forms take a pixel at a time; the
// fast ones must give exactly what they give, and the GIF's bytes follow
// from these alone.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <tarvelin/adapter.h>

namespace pc {

// Pixels a frame leaves as they were are written in this extra colour.
constexpr uint8_t GIF_UNCHANGED = ADAPTER_COLORS;

// The fast forms write in whole steps of GIF_STEP pixels and read sixteen
// pixels from any pixel on: rows need this many bytes after them.
#if defined(__SSE2__)
constexpr int GIF_STEP = 16;
#else
constexpr int GIF_STEP = 8;
#endif
constexpr size_t GIF_ROW_SLACK = 16;
static_assert(GIF_STEP <= int(GIF_ROW_SLACK), "steps past a row stay in the slack");

// One bit a pixel for the sixteen pixels from a and b, the first in bit 0:
// where they agree.
uint32_t gif_equal16(const uint8_t* a, const uint8_t* b);
uint32_t gif_equal16_plain(const uint8_t* a, const uint8_t* b);

// The first and last columns in x0..x1 (x0 <= x1) where rows a and b
// differ; false when none.
bool gif_row_differences(const uint8_t* a, const uint8_t* b, int x0, int x1, int* first, int* last);
bool gif_row_differences_plain(const uint8_t* a, const uint8_t* b, int x0, int x1, int* first,
                               int* last);

// Pixels equal to `pixel` from p on, at most n.
size_t gif_run_length(const uint8_t* p, size_t n, uint8_t pixel);
size_t gif_run_length_plain(const uint8_t* p, size_t n, uint8_t pixel);

// n GIF_UNCHANGED pixels at to; the fast form writes up to GIF_STEP - 1 more.
void gif_fill_steps(uint8_t* to, int n);
void gif_fill_steps_plain(uint8_t* to, int n);
// n pixels from `from` at to; the fast form writes up to GIF_STEP - 1 more.
void gif_copy_steps(uint8_t* to, const uint8_t* from, int n);
void gif_copy_steps_plain(uint8_t* to, const uint8_t* from, int n);

// Pixels from..end - 1 of a row as written (1 <= from): a pixel is written
// GIF_UNCHANGED when it is the same in shown and base and either the pixel
// before it was written so (carry, 0 or 1, says it for the one before from)
// or differs from it in shown; else it is written as shown. The fast form
// reads GIF_ROW_SLACK pixels past end and writes up to GIF_STEP - 1 there.
void gif_mark_span(const uint8_t* shown, const uint8_t* base, int from, int end, uint64_t carry,
                   uint8_t* to);
void gif_mark_span_plain(const uint8_t* shown, const uint8_t* base, int from, int end,
                         uint64_t carry, uint8_t* to);

// A row of w pixels as written, by the rule of gif_mark_span with the pixel
// before the row taken as written GIF_UNCHANGED. first and last are the
// row's first and last change, first > last for none: the fast form marks
// only between them, where the rule is needed, and writes up to GIF_STEP - 1
// pixels past the row. The plain form needs no first or last.
void gif_mark_row(const uint8_t* shown, const uint8_t* base, int w, int first, int last,
                  uint8_t* to);
void gif_mark_row_plain(const uint8_t* shown, const uint8_t* base, int w, uint8_t* to);

namespace gif_detail {

constexpr uint64_t ONES = 0x0101010101010101u;

inline uint64_t load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Eight bits as eight bytes of 0xFF or 0, the first bit in the first byte.
inline constexpr auto BYTE_MASK = [] {
  struct table {
    uint64_t of[256];
  } t{};
  for (int b = 0; b < 256; ++b)
    for (int j = 0; j < 8; ++j)
      if (b & (1 << j)) t.of[b] |= uint64_t(0xFF) << (8 * j);
  return t;
}();

}  // namespace gif_detail

inline uint32_t gif_equal16(const uint8_t* a, const uint8_t* b) {
#if defined(__SSE2__)
  const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  return uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(va, vb)));
#else
  using gif_detail::load8;
  constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Fu;
  auto equal8 = [](uint64_t v) {
    const uint64_t zero = ~(((v & LOW7) + LOW7) | v | LOW7);  // 0x80 in the equal bytes
    return uint32_t((zero >> 7) * 0x0102040810204080u >> 56);
  };
  return equal8(load8(a) ^ load8(b)) | equal8(load8(a + 8) ^ load8(b + 8)) << 8;
#endif
}

inline uint32_t gif_equal16_plain(const uint8_t* a, const uint8_t* b) {
  uint32_t same = 0;
  for (int k = 0; k < 16; ++k) same |= uint32_t(a[k] == b[k]) << k;
  return same;
}

inline bool gif_row_differences(const uint8_t* a, const uint8_t* b, int x0, int x1, int* first,
                                int* last) {
  using gif_detail::load8;
  if (x1 - x0 < 16) {
    // Most boxes are a line's narrow column: no setup for them.
    int x = x0;
    while (x <= x1 && a[x] == b[x]) ++x;
    if (x > x1) return false;
    *first = x;
    int r = x1;
    while (a[r] == b[r]) --r;
    *last = r;
    return true;
  }
  int x = x0;
  for (; x + 16 <= x1 + 1; x += 16) {
    const uint32_t same = gif_equal16(a + x, b + x);
    if (same != 0xFFFF) {
      x += std::countr_one(same);
      break;
    }
  }
  for (; x + 8 <= x1 + 1; x += 8) {
    const uint64_t d = load8(a + x) ^ load8(b + x);
    if (d != 0) {
      x += std::countr_zero(d) / 8;
      break;
    }
  }
  while (x <= x1 && a[x] == b[x]) ++x;
  if (x > x1) return false;
  *first = x;
  int r = x1;
  for (; r - 15 >= x; r -= 16) {
    const uint32_t same = gif_equal16(a + r - 15, b + r - 15);
    if (same != 0xFFFF) {
      r -= std::countl_one(same << 16);
      break;
    }
  }
  for (; r - 7 >= x; r -= 8) {
    const uint64_t d = load8(a + r - 7) ^ load8(b + r - 7);
    if (d != 0) {
      r -= std::countl_zero(d) / 8;
      break;
    }
  }
  while (a[r] == b[r]) --r;
  *last = r;
  return true;
}

inline bool gif_row_differences_plain(const uint8_t* a, const uint8_t* b, int x0, int x1,
                                      int* first, int* last) {
  bool any = false;
  for (int x = x0; x <= x1; ++x) {
    if (a[x] == b[x]) continue;
    if (!any) *first = x;
    *last = x;
    any = true;
  }
  return any;
}

inline size_t gif_run_length(const uint8_t* p, size_t n, uint8_t pixel) {
  const uint64_t all = gif_detail::ONES * pixel;
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const uint64_t d = gif_detail::load8(p + k) ^ all;
    if (d != 0) return k + size_t(std::countr_zero(d) / 8);
  }
  while (k < n && p[k] == pixel) ++k;
  return k;
}

inline size_t gif_run_length_plain(const uint8_t* p, size_t n, uint8_t pixel) {
  size_t k = 0;
  while (k < n && p[k] == pixel) ++k;
  return k;
}

#if defined(__SSE2__)
inline void gif_fill_steps(uint8_t* to, int n) {
  const __m128i v = _mm_set1_epi8(char(GIF_UNCHANGED));
  for (int k = 0; k < n; k += GIF_STEP) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), v);
}
inline void gif_copy_steps(uint8_t* to, const uint8_t* from, int n) {
  for (int k = 0; k < n; k += GIF_STEP)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
}
#else
inline void gif_fill_steps(uint8_t* to, int n) {
  const uint64_t v = gif_detail::ONES * GIF_UNCHANGED;
  for (int k = 0; k < n; k += GIF_STEP) std::memcpy(to + k, &v, 8);
}
inline void gif_copy_steps(uint8_t* to, const uint8_t* from, int n) {
  for (int k = 0; k < n; k += GIF_STEP) std::memcpy(to + k, from + k, 8);
}
#endif

inline void gif_fill_steps_plain(uint8_t* to, int n) {
  for (int k = 0; k < n; ++k) to[k] = GIF_UNCHANGED;
}

inline void gif_copy_steps_plain(uint8_t* to, const uint8_t* from, int n) {
  for (int k = 0; k < n; ++k) to[k] = from[k];
}

// 64 pixels at a time: a pixel starts or goes on with a run of
// GIF_UNCHANGED, and an addition carries along the runs.
inline void gif_mark_span(const uint8_t* shown, const uint8_t* base, int from, int end,
                          uint64_t carry, uint8_t* to) {
  for (int x = from; x < end; x += 64) {
    const int n = std::min(64, end - x);
    uint64_t same = 0, repeats = 0;  // did not change; colour of the pixel before
    int k = 0;
    // Past `end` lie more pixels or the slack: read, and then left out.
    for (; k < n; k += 16) {
      same |= uint64_t(gif_equal16(shown + x + k, base + x + k)) << k;
      repeats |= uint64_t(gif_equal16(shown + x + k, shown + x + k - 1)) << k;
    }
    if (n < 64) same &= (uint64_t(1) << n) - 1;
    const uint64_t starts = (same & ~repeats) | (same & carry);
    const uint64_t written = same & (~(same + starts) | starts);
    carry = written >> (n - 1) & 1;
    // Whole steps, past `end` too: what lies there is written afterwards.
#if defined(__SSE2__)
    const __m128i unchanged = _mm_set1_epi8(char(GIF_UNCHANGED));
    for (k = 0; k < n; k += 16) {
      const uint64_t bits = written >> k;
      const __m128i m = _mm_set_epi64x(int64_t(gif_detail::BYTE_MASK.of[bits >> 8 & 0xFF]),
                                       int64_t(gif_detail::BYTE_MASK.of[bits & 0xFF]));
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shown + x + k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x + k),
                       _mm_or_si128(_mm_andnot_si128(m, v), _mm_and_si128(m, unchanged)));
    }
#else
    for (k = 0; k < n; k += 8) {
      const uint64_t m = gif_detail::BYTE_MASK.of[written >> k & 0xFF];
      const uint64_t v =
          (gif_detail::load8(shown + x + k) & ~m) | (gif_detail::ONES * GIF_UNCHANGED & m);
      std::memcpy(to + x + k, &v, 8);
    }
#endif
  }
}

inline void gif_mark_span_plain(const uint8_t* shown, const uint8_t* base, int from, int end,
                                uint64_t carry, uint8_t* to) {
  bool before = carry != 0;
  for (int x = from; x < end; ++x) {
    before = shown[x] == base[x] && (before || shown[x] != shown[x - 1]);
    to[x] = before ? GIF_UNCHANGED : shown[x];
  }
}

// All before the row's first change is GIF_UNCHANGED, and after its last
// change the run of that colour goes on, then GIF_UNCHANGED to the end: only
// the pixels between need the rule. The row is written from left to right
// in whole steps that may run past each part's end: the next part, the next
// row or the slack takes what they wrote there. A call per part would cost
// more than the parts, which are mostly short.
inline void gif_mark_row(const uint8_t* shown, const uint8_t* base, int w, int first, int last,
                         uint8_t* to) {
  if (first > last) {
    gif_fill_steps(to, w);
    return;
  }
  gif_fill_steps(to, first);
  to[first] = shown[first];
  gif_mark_span(shown, base, first + 1, last + 1, 0, to);
  const int run =
      last + 1 + int(gif_run_length(shown + last + 1, size_t(w - last - 1), shown[last]));
  gif_copy_steps(to + last + 1, shown + last + 1, run - last - 1);
  gif_fill_steps(to + run, w - run);
}

inline void gif_mark_row_plain(const uint8_t* shown, const uint8_t* base, int w, uint8_t* to) {
  bool before = true;
  for (int x = 0; x < w; ++x) {
    before = shown[x] == base[x] && (before || shown[x] != shown[x - 1]);
    to[x] = before ? GIF_UNCHANGED : shown[x];
  }
}

}  // namespace pc
