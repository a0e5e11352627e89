// SPDX-License-Identifier: GPL-2.0-or-later
// The image and flood-fill row kernels against their plain forms: the same
// random rows through both, compared exactly, at every small size and at
// offsets that are not aligned. Built without SSE2, the fast forms are the
// 64-bit word ones, and these tests hold those; on a processor with AVX2
// the image kernels are held in both their AVX2 and their SSE2 forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <tarvelin/adapter.h>
#include "fill_kernels.h"
#include "image_kernels.h"

namespace {

constexpr int16_t OPS[] = {pc::ADAPTER_COPY, pc::ADAPTER_XOR, pc::ADAPTER_PUT_OR,
                           pc::ADAPTER_PUT_AND, pc::ADAPTER_PUT_NOT};

std::vector<uint8_t> random_bytes(std::mt19937& rng, size_t n) {
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = uint8_t(rng());
  return bytes;
}

// Runs check under each fast form this processor has: the AVX2 groups where
// it has AVX2, and always the SSE2 (or 64-bit word) ones.
template <typename F>
void for_each_fast_form(F check) {
#if defined(PC_IMAGE_AVX2)
  const bool avx2 = pc::image_detail::use_avx2;
  for (const bool form : {avx2, false}) {
    SCOPED_TRACE(form ? "AVX2" : "SSE2");
    pc::image_detail::use_avx2 = form;
    check();
    if (!avx2) break;
  }
  pc::image_detail::use_avx2 = avx2;
#else
  check();
#endif
}

// Rows taken from a screen row at every alignment; columns outside
// first..last hold other bytes for each form, which neither may see.
TEST(image_kernels, get_row_gives_the_plain_planes) {
  for_each_fast_form([] {
    std::mt19937 rng(11);
    for (int plane_bytes = 0; plane_bytes <= 13; ++plane_bytes) {
      const int columns = 8 * plane_bytes;
      for (int trial = 0; trial < 60; ++trial) {
        const int x0 = int(rng() % 17);
        // Cut at either end or none; first > last for a row wholly off the screen.
        int first = trial % 3 == 0 ? 0 : int(rng() % (columns + 1));
        int last = trial % 4 == 0 ? columns - 1 : int(rng() % (columns + 1)) - 1;
        if (trial % 7 == 0) std::swap(first, last);
        first = std::max(first, 0);
        last = std::min(last, columns - 1);
        const std::vector<uint8_t> inside = random_bytes(rng, size_t(x0 + columns));
        std::vector<uint8_t> row_fast = random_bytes(rng, inside.size());
        std::vector<uint8_t> row_plain = random_bytes(rng, inside.size());
        for (int col = first; col <= last; ++col)
          row_fast[size_t(x0 + col)] = row_plain[size_t(x0 + col)] = inside[size_t(x0 + col)];
        std::vector<uint8_t> fast(size_t(4 * plane_bytes), 0xAA), plain(fast.size(), 0x55);
        pc::image_get_row(row_fast.data(), x0, first, last, fast.data(), plane_bytes);
        pc::image_get_row_plain(row_plain.data(), x0, first, last, plain.data(), plane_bytes);
        ASSERT_EQ(fast, plain) << "plane bytes " << plane_bytes << ", x0 " << x0 << ", columns "
                               << first << ".." << last;
      }
    }
  });
}

// Random screen bytes (top bits set too) under random planes, every
// operation, every span of columns of the smaller widths: the whole row must
// match, so neither form writes outside its columns.
TEST(image_kernels, put_row_gives_the_plain_pixels_for_every_operation) {
  for_each_fast_form([] {
    std::mt19937 rng(12);
    for (int plane_bytes = 1; plane_bytes <= 6; ++plane_bytes) {
      const int columns = 8 * plane_bytes;
      for (int from = 0; from < columns; ++from)
        for (int to = from; to < columns; ++to)
          for (int16_t op : OPS) {
            const int x0 = int(rng() % 17);
            const std::vector<uint8_t> planes = random_bytes(rng, size_t(4 * plane_bytes));
            std::vector<uint8_t> fast = random_bytes(rng, size_t(x0 + columns + 8));
            std::vector<uint8_t> plain = fast;
            pc::image_put_row(fast.data(), x0, planes.data(), plane_bytes, from, to, op);
            pc::image_put_row_plain(plain.data(), x0, planes.data(), plane_bytes, from, to, op);
            ASSERT_EQ(fast, plain) << "plane bytes " << plane_bytes << ", columns " << from << ".."
                                   << to << ", op " << op;
          }
    }
    // Long rows, where the groups of the middle do most of the work.
    for (int trial = 0; trial < 200; ++trial) {
      const int plane_bytes = 7 + int(rng() % 74);
      const int from = int(rng() % 20), to = 8 * plane_bytes - 1 - int(rng() % 20);
      const int16_t op = OPS[trial % 5];
      const int x0 = int(rng() % 17);
      const std::vector<uint8_t> planes = random_bytes(rng, size_t(4 * plane_bytes));
      std::vector<uint8_t> fast = random_bytes(rng, size_t(x0 + 8 * plane_bytes));
      std::vector<uint8_t> plain = fast;
      pc::image_put_row(fast.data(), x0, planes.data(), plane_bytes, from, to, op);
      pc::image_put_row_plain(plain.data(), x0, planes.data(), plane_bytes, from, to, op);
      ASSERT_EQ(fast, plain) << "plane bytes " << plane_bytes << ", op " << op;
    }
  });
}

// A pixel of the plain reading, spelled out, so that the two forms cannot
// share a mistake in the layout.
TEST(image_kernels, plain_planes_put_colour_bit_3_first_and_the_leftmost_pixel_in_bit_7) {
  uint8_t row[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  row[1] = 0x09;  // colour bits 3 and 0
  uint8_t planes[4];
  pc::image_get_row_plain(row, 0, 0, 7, planes, 1);
  EXPECT_EQ(planes[0], 0x40);
  EXPECT_EQ(planes[1], 0x00);
  EXPECT_EQ(planes[2], 0x00);
  EXPECT_EQ(planes[3], 0x40);
  uint8_t back[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
  pc::image_put_row_plain(back, 0, planes, 1, 0, 7, pc::ADAPTER_COPY);
  EXPECT_EQ(back[1], 0x09);
  EXPECT_EQ(back[0], 0x00);
}

// Rows in runs: the border colour, pixels reached (the border's among them),
// and open pixels, each run 1 to 40 long, so that the sixteen- and eight-wide
// steps find their hit at every place in a step.
std::vector<uint8_t> fill_test_row(std::mt19937& rng, size_t n, uint8_t wall) {
  std::vector<uint8_t> row;
  while (row.size() < n) {
    uint8_t pixel;
    switch (rng() % 4) {
      case 0:
        pixel = wall;
        break;
      case 1:
        pixel = uint8_t(pc::FILL_REACHED | (rng() % 16));
        break;
      default:
        pixel = uint8_t(rng() % 16);  // open unless it is the border colour
    }
    for (size_t k = 1 + rng() % 40; k > 0 && row.size() < n; --k) row.push_back(pixel);
  }
  return row;
}

TEST(fill_kernels, finds_match_the_plain_scans_in_both_directions) {
  std::mt19937 rng(13);
  for (size_t n = 1; n <= 150; n += n < 40 ? 1 : 7) {
    for (int trial = 0; trial < 40; ++trial) {
      const uint8_t wall = uint8_t(rng() % 16);
      const size_t offset = rng() % 16;
      const std::vector<uint8_t> pixels = fill_test_row(rng, n, wall);
      // Exactly the row after an unaligned start: reading past it would be seen.
      std::vector<uint8_t> storage(offset + n);
      std::copy(pixels.begin(), pixels.end(), storage.begin() + long(offset));
      const pc::fill_row r = pc::fill_row_of(storage.data() + offset, wall);
      const int a = int(rng() % n), b = int(rng() % n);
      const int lo = std::min(a, b), hi = std::max(a, b);
      for (bool want : {false, true}) {
        ASSERT_EQ(pc::fill_find(r, lo, hi, want), pc::fill_find_plain(r, lo, hi, want))
            << "n " << n << ", " << lo << ".." << hi << ", want " << want;
        ASSERT_EQ(pc::fill_find_left(r, hi, lo, want), pc::fill_find_left_plain(r, hi, lo, want))
            << "n " << n << ", " << hi << " down to " << lo << ", want " << want;
      }
      // Empty ranges give their ends.
      EXPECT_EQ(pc::fill_find(r, hi + 1, hi, true), hi + 1);
      EXPECT_EQ(pc::fill_find_left(r, lo - 1, lo, true), lo - 1);
    }
  }
}

TEST(fill_kernels, a_pixel_is_open_unless_it_is_the_border_or_reached) {
  const uint8_t pixels[] = {3, 4, 0x84, 0x83, 0x13};
  const pc::fill_row r = pc::fill_row_of(pixels, 3);
  EXPECT_FALSE(pc::fill_open(r, 0));  // the border
  EXPECT_TRUE(pc::fill_open(r, 1));
  EXPECT_FALSE(pc::fill_open(r, 2));  // reached
  EXPECT_FALSE(pc::fill_open(r, 3));  // reached border
  EXPECT_TRUE(pc::fill_open(r, 4));   // the border's low bits, not the border
}

}  // namespace
