// SPDX-License-Identifier: GPL-2.0-or-later
// Saved screen rectangles in the planar layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "adapter_fixture.h"

namespace {

using ::testing::ElementsAreArray;

template <size_t N>
int count_if_nonzero(const uint8_t (&bytes)[N]) {
  int n = 0;
  for (uint8_t b : bytes) n += b != 0;
  return n;
}

std::vector<uint8_t> saved(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  std::vector<uint8_t> buffer(pc::imagesize(left, top, right, bottom));
  pc::getimage(left, top, right, bottom, buffer.data());
  return buffer;
}

TEST_F(adapter_on, image_layout_is_planar_with_the_highest_bit_first) {
  // Row 0: 5 5 10 10 5 10 5 10; row 1 all 10 (colours that differ in every bit).
  const uint8_t row0[8] = {5, 5, 10, 10, 5, 10, 5, 10};
  for (int x = 0; x < 8; ++x) {
    pc::putpixel(int16_t(200 + x), 100, row0[x]);
    pc::putpixel(int16_t(200 + x), 101, 10);
  }
  ASSERT_EQ(pc::imagesize(200, 100, 207, 101), 4 + 2 * 4 * 1);
  const uint8_t expected[12] = {7, 0, 1, 0,
                                // row 0: bit 3 of 10, bit 2 of 5, bit 1 of 10, bit 0 of 5
                                0x35, 0xCA, 0x35, 0xCA,
                                // row 1: all 10 = 1010
                                0xFF, 0x00, 0xFF, 0x00};
  EXPECT_THAT(saved(200, 100, 207, 101), ElementsAreArray(expected));
}

TEST_F(adapter_on, a_one_pixel_image_has_one_byte_a_plane) {
  pc::putpixel(30, 40, 10);
  EXPECT_EQ(pc::imagesize(30, 40, 30, 40), 8);
  const uint8_t expected[8] = {0, 0, 0, 0, 0x80, 0x00, 0x80, 0x00};
  EXPECT_THAT(saved(30, 40, 30, 40), ElementsAreArray(expected));
}

TEST_F(adapter_on, pixels_off_the_screen_read_as_0_and_the_viewport_does_not_clip) {
  pc::setviewport(100, 100, 109, 109, 1);
  // Ten pixels across the viewport's left edge (absolute 96 .. 105).
  const std::vector<uint8_t> across = saved(-4, 0, 5, 0);
  EXPECT_THAT(across,
              ElementsAreArray({9, 0, 0, 0, 0x00, 0x00, 0xFF, 0xC0, 0xFF, 0xC0, 0xFF, 0xC0}));
  pc::setviewport(0, 0, 639, 479, 1);
  // Four grey pixels on the screen, four beyond its right edge.
  const std::vector<uint8_t> edge = saved(636, 0, 643, 0);
  EXPECT_THAT(edge, ElementsAreArray({7, 0, 0, 0, 0x00, 0xF0, 0xF0, 0xF0}));
}

TEST_F(adapter_on, save_draw_restore_gives_back_the_exact_pixels) {
  pc::setcolor(3);
  for (int i = 0; i < 30; ++i)
    pc::putpixel(int16_t(300 + i), int16_t(200 + (i * 7) % 23), int16_t(i % 16));
  const std::vector<uint8_t> before = screen_copy();
  std::vector<uint8_t> buffer = saved(297, 198, 333, 225);
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 12);
  pc::bar(290, 190, 345, 235);
  pc::putimage(297, 198, buffer.data(), pc::ADAPTER_COPY);
  // The saved rectangle back in the bar, and the bar round it.
  std::vector<uint8_t> restored(640 * 480, 12);
  copy_rect(restored, before, 297, 198, 333, 225);
  EXPECT_TRUE(pixels_match(restored, 290, 190, 345, 235));
}

TEST_F(adapter_on, xor_put_twice_restores_and_imagesize_has_a_limit) {
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 9);
  pc::bar(0, 0, 9, 9);
  std::vector<uint8_t> buffer = saved(0, 0, 9, 9);
  pc::putimage(20, 20, buffer.data(), pc::ADAPTER_XOR);
  EXPECT_EQ(px(25, 25), 7 ^ 9);
  pc::putimage(20, 20, buffer.data(), pc::ADAPTER_XOR);
  EXPECT_EQ(px(25, 25), 7);
  EXPECT_EQ(pc::imagesize(0, 0, 639, 479), 0xFFFF);
  EXPECT_EQ(pc::imagesize(639, 479, 0, 0), 0xFFFF);
  EXPECT_EQ(pc::imagesize(0, 0, 0, 0), 4 + 4);
  // 16 bytes a row: 4095 rows fit below 64K - 1, 4096 do not.
  EXPECT_EQ(pc::imagesize(0, 0, 31, 4094), 4 + 4095 * 16);
  EXPECT_EQ(pc::imagesize(0, 0, 31, 4095), 0xFFFF);
}

TEST_F(adapter_on, each_put_operation_combines_the_pixels) {
  // 19 pixels wide: two whole bytes a plane and a part of one.
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 10);
  pc::bar(0, 0, 18, 0);
  const std::vector<uint8_t> ten = saved(0, 0, 18, 0);
  const struct {
    int16_t op;
    uint8_t result;  // of 10 put on 7
  } cases[] = {{pc::ADAPTER_COPY, 10},
               {pc::ADAPTER_XOR, 7 ^ 10},
               {pc::ADAPTER_PUT_OR, 7 | 10},
               {pc::ADAPTER_PUT_AND, 7 & 10},
               {pc::ADAPTER_PUT_NOT, 15 & ~10}};
  for (const auto& c : cases) {
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
    pc::bar(40, 50, 70, 50);
    pc::putimage(43, 50, ten.data(), c.op);
    EXPECT_TRUE(region_is(43, 50, 61, 50, c.result)) << "op " << c.op;
    EXPECT_EQ(px(42, 50), 7) << "op " << c.op;
    EXPECT_EQ(px(62, 50), 7) << "op " << c.op;
  }
}

TEST_F(adapter_on, getimage_refuses_a_rectangle_no_buffer_can_hold) {
  uint8_t buffer[16] = {};
  pc::getimage(0, 0, 639, 479, buffer);
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_ERR_GENERIC);
  EXPECT_EQ(count_if_nonzero(buffer), 0);
}

TEST_F(adapter_on, padding_bits_are_ignored) {
  // Three pixels of colour 15 with every padding bit set, as masking leaves them.
  const uint8_t image[4 + 4] = {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  pc::putimage(200, 200, image, pc::ADAPTER_COPY);
  EXPECT_TRUE(region_is(200, 200, 202, 200, 15));
  EXPECT_TRUE(region_is(203, 200, 210, 200, 7));
}

TEST_F(adapter_on, putimage_is_clipped_to_the_viewport_and_marks_only_that) {
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 5);
  pc::bar(0, 0, 19, 19);
  const std::vector<uint8_t> square = saved(0, 0, 19, 19);
  pc::setviewport(100, 100, 199, 199, 1);
  const pc::display_rect r =
      marked_by([&] { pc::putimage(-10, 90, square.data(), pc::ADAPTER_COPY); });
  const pc::display_rect none =
      marked_by([&] { pc::putimage(-30, 0, square.data(), pc::ADAPTER_COPY); });
  pc::setviewport(0, 0, 639, 479, 1);
  EXPECT_TRUE(region_is(100, 190, 109, 199, 5));
  EXPECT_TRUE(region_is(90, 190, 99, 209, 7));
  EXPECT_TRUE(region_is(100, 200, 109, 209, 7));
  EXPECT_EQ(r.x0, 100);
  EXPECT_EQ(r.y0, 190);
  EXPECT_EQ(r.x1, 109);
  EXPECT_EQ(r.y1, 199);
  EXPECT_GT(none.x0, none.x1);
  EXPECT_TRUE(region_is(70, 100, 99, 119, 7));
}

}  // namespace

// Images of every width from 1 to 40 columns, at every alignment to the
// groups of eight, partly off the screen or cut by the viewport, for every
// put operation: the bytes and the pixels of a plain pixel-by-pixel model.
TEST_F(adapter_on, images_at_every_width_and_alignment_match_the_pixel_model) {
  std::mt19937 rng(5);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) pc::putpixel(int16_t(x), int16_t(y), int16_t(rng() % 16));
  const std::vector<uint8_t> screen = screen_copy();
  auto model_pixel = [&](int x, int y) -> uint8_t {
    return x < 0 || y < 0 || x >= 640 || y >= 480 ? 0 : screen[size_t(y) * 640 + size_t(x)];
  };
  const int16_t ops[] = {pc::ADAPTER_COPY, pc::ADAPTER_XOR, pc::ADAPTER_PUT_OR, pc::ADAPTER_PUT_AND,
                         pc::ADAPTER_PUT_NOT};
  for (int width = 1; width <= 40; ++width) {
    const int left = int(rng() % 700) - 30, top = int(rng() % 500) - 10, height = 3;
    std::vector<uint8_t> buffer(pc::imagesize(0, 0, int16_t(width - 1), int16_t(height - 1)));
    pc::getimage(int16_t(left), int16_t(top), int16_t(left + width - 1), int16_t(top + height - 1),
                 buffer.data());
    const int plane_bytes = (width + 7) / 8;
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col)
        for (int p = 0; p < 4; ++p) {
          const uint8_t byte = buffer[4 + size_t((row * 4 + p) * plane_bytes + col / 8)];
          const int bit = byte >> (7 - col % 8) & 1;
          ASSERT_EQ(bit, model_pixel(left + col, top + row) >> (3 - p) & 1)
              << "width " << width << " at " << left << "," << top << ", column " << col << ", row "
              << row << ", plane " << p;
        }
    // Put back at a place that starts at another alignment, in a viewport
    // that cuts it.
    const int at_x = 100 + width * 7 % 8, at_y = 200;
    pc::setviewport(int16_t(at_x + 2), 0, 639, 479, 1);
    for (int16_t op : ops) {
      pc::putimage(int16_t(-2), int16_t(at_y), buffer.data(), op);
      // Left of the viewport and beyond the image the screen stays.
      std::vector<uint8_t> put = screen;
      for (int row = 0; row < height; ++row)
        for (int col = 2; col < width; ++col) {
          uint8_t& p = put[size_t(at_y + row) * 640 + size_t(at_x + col)];
          const uint8_t img = model_pixel(left + col, top + row);
          p = op == pc::ADAPTER_XOR       ? uint8_t(p ^ img)
              : op == pc::ADAPTER_PUT_OR  ? uint8_t(p | img)
              : op == pc::ADAPTER_PUT_AND ? uint8_t(p & img)
              : op == pc::ADAPTER_PUT_NOT ? uint8_t(~img & 15)
                                          : img;
        }
      ASSERT_TRUE(pixels_match(put, 0, 0, 639, 479)) << "width " << width << ", op " << op;
      // Undo, so that every operation starts from the same screen.
      for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
          const int x = at_x + col, y = at_y + row;
          pc::setviewport(0, 0, 639, 479, 1);
          pc::putpixel(int16_t(x), int16_t(y), screen[size_t(y) * 640 + size_t(x)]);
        }
      pc::setviewport(int16_t(at_x + 2), 0, 639, 479, 1);
    }
    pc::setviewport(0, 0, 639, 479, 1);
  }
}
