// SPDX-License-Identifier: GPL-2.0-or-later
// The GIF writer's row kernels and its LZW coder against their plain forms:
// the same random rows through both, compared exactly, at every small size
// and at offsets that are not aligned. Built without SSE2, the fast forms
// are the 64-bit word ones, and these tests hold those.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "gif_kernels.h"
#include "gif_lzw.h"

namespace {

constexpr size_t SLACK = pc::GIF_ROW_SLACK;

// Two pictures' rows that agree mostly, in runs of few colours, as a frame
// and the one before it do: p_change of a pixel differing.
struct row_pair {
  std::vector<uint8_t> shown, base;
};

row_pair similar_rows(std::mt19937& rng, size_t n, unsigned p_change_percent) {
  row_pair r;
  r.shown.resize(n + SLACK);
  r.base.resize(n + SLACK);
  uint8_t colour = 0;
  for (size_t x = 0; x < n + SLACK; ++x) {
    if (rng() % 4 == 0) colour = uint8_t(rng() % 4);
    r.shown[x] = colour;
    r.base[x] = rng() % 100 < p_change_percent ? uint8_t(rng() % 16) : colour;
  }
  return r;
}

TEST(gif_kernels, equal16_is_the_plain_mask) {
  std::mt19937 rng(21);
  for (int trial = 0; trial < 2000; ++trial) {
    uint8_t a[16 + 15], b[16 + 15];
    for (int k = 0; k < 31; ++k) a[k] = b[k] = uint8_t(rng());
    for (int k = 0; k < 31; ++k)
      if (rng() % 3 == 0) b[k] = uint8_t(b[k] ^ (1u << rng() % 8));  // one bit differs
    const int oa = trial % 16, ob = (trial / 16) % 16;
    ASSERT_EQ(pc::gif_equal16(a + oa, b + ob), pc::gif_equal16_plain(a + oa, b + ob));
  }
}

TEST(gif_kernels, row_differences_find_the_plain_first_and_last) {
  std::mt19937 rng(22);
  for (size_t n = 1; n <= 200; n += n < 70 ? 1 : 13)
    for (unsigned percent : {0u, 1u, 5u, 50u})
      for (int trial = 0; trial < 10; ++trial) {
        const row_pair r = similar_rows(rng, n, percent);
        const int a = int(rng() % n), b = int(rng() % n);
        const int x0 = std::min(a, b), x1 = std::max(a, b);
        int first = -1, last = -1, plain_first = -1, plain_last = -1;
        const bool any =
            pc::gif_row_differences(r.shown.data(), r.base.data(), x0, x1, &first, &last);
        const bool plain_any = pc::gif_row_differences_plain(r.shown.data(), r.base.data(), x0, x1,
                                                             &plain_first, &plain_last);
        ASSERT_EQ(any, plain_any) << "n " << n << ", " << x0 << ".." << x1;
        if (!any) continue;
        ASSERT_EQ(first, plain_first) << "n " << n << ", " << x0 << ".." << x1;
        ASSERT_EQ(last, plain_last) << "n " << n << ", " << x0 << ".." << x1;
      }
}

TEST(gif_kernels, run_length_is_the_plain_count) {
  std::mt19937 rng(23);
  for (size_t n = 0; n <= 100; ++n)
    for (int trial = 0; trial < 20; ++trial) {
      const size_t offset = rng() % 16;
      std::vector<uint8_t> storage(offset + n);
      const uint8_t pixel = uint8_t(rng() % 17);
      // A run of random length, then anything; the run may fill it all.
      const size_t run = rng() % (n + 2);
      for (size_t k = 0; k < n; ++k) storage[offset + k] = k < run ? pixel : uint8_t(rng() % 17);
      const uint8_t* p = storage.data() + offset;
      ASSERT_EQ(pc::gif_run_length(p, n, pixel), pc::gif_run_length_plain(p, n, pixel))
          << "n " << n << ", run " << run;
    }
}

// The steps: the n pixels as the plain form writes them, nothing before, and
// nothing from GIF_STEP - 1 past them on.
TEST(gif_kernels, fill_and_copy_steps_write_the_plain_pixels_and_stay_in_a_step) {
  std::mt19937 rng(24);
  for (int n = 0; n <= 80; ++n) {
    const size_t offset = rng() % 16, room = offset + size_t(n) + 2 * SLACK;
    std::vector<uint8_t> from(room);
    for (uint8_t& b : from) b = uint8_t(rng());
    for (int copy = 0; copy < 2; ++copy) {
      std::vector<uint8_t> fast(room, 0xEE), plain(room, 0xEE);
      uint8_t* f = fast.data() + offset;
      uint8_t* p = plain.data() + offset;
      if (copy) {
        pc::gif_copy_steps(f, from.data() + 3, n);
        pc::gif_copy_steps_plain(p, from.data() + 3, n);
      } else {
        pc::gif_fill_steps(f, n);
        pc::gif_fill_steps_plain(p, n);
      }
      ASSERT_TRUE(std::equal(p, p + n, f)) << "n " << n << (copy ? ", copy" : ", fill");
      for (size_t k = 0; k < room; ++k) {
        const long at = long(k) - long(offset);
        if (at < 0 || at >= n + pc::GIF_STEP - 1) {
          ASSERT_EQ(fast[k], 0xEE) << "n " << n << ", byte " << at << (copy ? ", copy" : ", fill");
        }
      }
    }
  }
}

// The bit-carry marking against the pixel-by-pixel rule, for spans across
// several 64-pixel words, with the carry in either state.
TEST(gif_kernels, mark_span_follows_the_plain_rule) {
  std::mt19937 rng(25);
  for (int end = 1; end <= 260; end += end < 80 ? 1 : 11)
    for (unsigned percent : {0u, 3u, 30u, 90u})
      for (uint64_t carry : {uint64_t(0), uint64_t(1)}) {
        const row_pair r = similar_rows(rng, size_t(end) + 1, percent);
        const int from = 1 + int(rng() % size_t(end));
        std::vector<uint8_t> fast(size_t(end) + 2 * SLACK, 0xEE), plain = fast;
        pc::gif_mark_span(r.shown.data(), r.base.data(), from, end, carry, fast.data());
        pc::gif_mark_span_plain(r.shown.data(), r.base.data(), from, end, carry, plain.data());
        for (int x = 0; x < int(fast.size()); ++x) {
          if (x >= from && x < end) {
            ASSERT_EQ(fast[size_t(x)], plain[size_t(x)])
                << "span " << from << ".." << end - 1 << ", carry " << carry << ", pixel " << x;
          } else if (x < from || x >= end + pc::GIF_STEP - 1) {
            ASSERT_EQ(fast[size_t(x)], 0xEE) << "written outside, at " << x;
          }
        }
      }
}

// Whole rows as the writer writes them, their first and last change found
// the plain way, at widths from one pixel to more than a screen's row.
TEST(gif_kernels, mark_row_follows_the_plain_rule) {
  std::mt19937 rng(26);
  for (int w = 0; w <= 700; w += w < 100 ? 1 : 37)
    for (unsigned percent : {0u, 1u, 10u, 60u}) {
      const row_pair r = similar_rows(rng, size_t(w), percent);
      int first = 1, last = 0;
      if (w > 0)
        pc::gif_row_differences_plain(r.shown.data(), r.base.data(), 0, w - 1, &first, &last);
      std::vector<uint8_t> fast(size_t(w) + SLACK, 0xEE), plain = fast;
      pc::gif_mark_row(r.shown.data(), r.base.data(), w, first, last, fast.data());
      pc::gif_mark_row_plain(r.shown.data(), r.base.data(), w, plain.data());
      ASSERT_TRUE(std::equal(plain.begin(), plain.begin() + w, fast.begin()))
          << "width " << w << ", changes " << first << ".." << last;
    }
}

// The rule itself on one row: before the first change all unchanged, the
// run of the last change's colour goes on after it, then unchanged again.
TEST(gif_kernels, plain_rule_keeps_runs_of_colour_going) {
  constexpr uint8_t U = pc::GIF_UNCHANGED;
  const uint8_t shown[] = {1, 1, 2, 2, 2, 3, 3, 2, 2};
  const uint8_t base[] = {1, 1, 2, 5, 2, 3, 3, 2, 2};
  uint8_t to[9];
  pc::gif_mark_row_plain(shown, base, 9, to);
  const uint8_t expected[] = {U, U, U, 2, 2, U, U, U, U};
  EXPECT_TRUE(std::equal(to, to + 9, expected));
}

// Pixel streams of the kinds a frame holds: long runs, scattered colours,
// rows alike from row to row, and some long enough that the table fills and
// starts over.
std::vector<uint8_t> lzw_test_pixels(std::mt19937& rng, size_t n, int kind) {
  std::vector<uint8_t> pixels(n);
  const size_t period = 1 + rng() % 97;
  uint8_t colour = 0;
  for (size_t i = 0; i < n; ++i) {
    switch (kind) {
      case 0:  // runs of every length
        if (rng() % 50 == 0) colour = uint8_t(rng() % pc::GIF_LZW_PIXELS);
        pixels[i] = colour;
        break;
      case 1:  // noise over all pixels
        pixels[i] = uint8_t(rng() % pc::GIF_LZW_PIXELS);
        break;
      case 2:  // rows that repeat with a little noise
        pixels[i] = i >= period && rng() % 20 != 0 ? pixels[i - period] : uint8_t(rng() % 5);
        break;
      default:  // two pixels only
        pixels[i] = uint8_t(rng() % 2 ? 16 : 3);
    }
  }
  return pixels;
}

// The coder keeps its table between images: a run of images of all kinds
// and sizes, one after the other, each coded as the plain coder codes it.
TEST(gif_lzw, codes_as_the_plain_coder_image_after_image) {
  std::mt19937 rng(27);
  const size_t sizes[] = {0,  1,  2,   3,   7,    8,    9,    15,    16,
                          17, 63, 255, 256, 1001, 4095, 4096, 20000, 100003};
  for (int round = 0; round < 3; ++round)
    for (size_t n : sizes)
      for (int kind = 0; kind < 4; ++kind) {
        const std::vector<uint8_t> pixels = lzw_test_pixels(rng, n, kind);
        std::vector<uint8_t> fast = {0x3B}, plain = {0x3B};  // appended to what is there
        pc::gif_lzw_encode(pixels.data(), n, &fast);
        pc::gif_lzw_encode_plain(pixels.data(), n, &plain);
        ASSERT_EQ(fast, plain) << "pixels " << n << ", kind " << kind << ", round " << round;
      }
}

}  // namespace
