// SPDX-License-Identifier: GPL-2.0-or-later
#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/picture_writers.h>
#include "support/test_support.h"

namespace {

TEST(png_writer, writes_the_palette_indices_of_the_screen) {
  std::vector<uint8_t> screen(pc::ADAPTER_SCREEN_WIDTH * pc::ADAPTER_SCREEN_HEIGHT, 7);
  // Pixels 0 and 1 share the first byte of the row at 4 bits a pixel, so 0 beside 15 shows up
  // swapped halves; the 8 sits in the last pixel of the last row.
  screen[0] = 0;
  screen[1] = 15;
  screen[479 * 640 + 639] = 8;
  const std::string path = std::string(BEUGUNG_BINARY_DIR) + "/png_writer_test.png";
  ASSERT_TRUE(pc::png_write_screen(path.c_str(), screen.data()));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 640u);
  EXPECT_EQ(image.height, 480u);
  EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
  EXPECT_EQ(image.colormap_entries, 16u);
  // The format has to be set before the two size macros, which compute from it: one byte for each
  // of the 307200 pixels, and 16 entries of 3 bytes, 48 in all.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<uint8_t> indices(PNG_IMAGE_SIZE(image));
  std::vector<uint8_t> colormap(PNG_IMAGE_COLORMAP_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, indices.data(), 0, colormap.data()));
  // Goes through the colour map read back, so it checks the colour seen, not the index stored.
  auto rgb = [&](size_t i) {
    const uint8_t* c = &colormap[indices[i] * 3];
    return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
  };
  EXPECT_EQ(rgb(0), pc::adapter_palette_rgb[0]);
  EXPECT_EQ(rgb(1), pc::adapter_palette_rgb[15]);
  EXPECT_EQ(rgb(2), pc::adapter_palette_rgb[7]);
  EXPECT_EQ(rgb(479 * 640 + 639), pc::adapter_palette_rgb[8]);
  // Pins the order of the entries, which the lookups above would miss if indices and entries were
  // permuted alike.
  for (int i = 0; i < 16; ++i) {
    const uint8_t* c = &colormap[size_t(i) * 3];
    EXPECT_EQ(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2], pc::adapter_palette_rgb[i]) << i;
  }

  // The header itself: 640 x 480, 4 bits a pixel, palette colour type.
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  // Read raw because libpng hands indices back as whole bytes, hiding the depth in the file. 26
  // bytes reach just past the colour type: 8 of signature, 4 of length, 4 of chunk name, then
  // width, height, depth and type.
  uint8_t head[26] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  ASSERT_EQ(got, sizeof head);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(head + 12), 4), "IHDR");
  // The low two bytes of a big-endian number: 2 << 8 | 128 is 640.
  EXPECT_EQ(head[18] << 8 | head[19], 640);
  EXPECT_EQ(head[22] << 8 | head[23], 480);
  EXPECT_EQ(head[24], 4);
  EXPECT_EQ(head[25], PNG_COLOR_TYPE_PALETTE);
}

TEST(png_writer, reports_a_file_it_cannot_write) {
  std::vector<uint8_t> screen(pc::ADAPTER_SCREEN_WIDTH * pc::ADAPTER_SCREEN_HEIGHT, 0);
  EXPECT_FALSE(pc::png_write_screen("/nonexistent-dir/x.png", screen.data()));
  const uint8_t rgba[4] = {1, 2, 3, 4};
  EXPECT_FALSE(pc::png_write_rgba("/nonexistent-dir/x.png", rgba, 1, 1));
}

// 3 x 2, every byte different, so that a swapped channel, a row taken as a
// column or a lost alpha shows.
TEST(png_writer, writes_rgba_pixels_row_by_row) {
  std::vector<uint8_t> rgba(3 * 2 * 4);
  // The 24 values run from 7 to 237, so none wraps round to repeat another, and no alpha is 255.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(10 * i + 7);
  const std::string path = std::string(BEUGUNG_BINARY_DIR) + "/png_writer_rgba_test.png";
  ASSERT_TRUE(pc::png_write_rgba(path.c_str(), rgba.data(), 3, 2));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  // The format is checked and left alone, so the pixels come back without conversion and compare
  // byte for byte.
  EXPECT_EQ(image.format, uint32_t(PNG_FORMAT_RGBA));
  std::vector<uint8_t> read(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
  EXPECT_EQ(read, rgba);
}

}  // namespace
