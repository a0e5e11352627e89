// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures carry the colours as they stand: the PNG's palette is the colour
// registers', and a GIF frame after a change of a colour register repaints
// the whole picture with a colour map of its own, which the frames after it
// keep.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/picture_writers.h>
#include "support/test_support.h"

namespace {

constexpr uint64_t MS = 1000000;

uint32_t entry(const ColorMapObject* map, int i) {
  const GifColorType& c = map->Colors[i];
  return uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
}

class recording_palette : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_everything();
    pc::registerfardriver(pc::adapter_vga_driver);
    int16_t driver = pc::DETECT, mode = 0;
    pc::initgraph(&driver, &mode, "");
    ASSERT_EQ(pc::graphresult(), pc::ADAPTER_OK);
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 14);
    pc::bar(100, 100, 199, 149);
  }
};

TEST_F(recording_palette, a_gif_frame_after_a_colour_change_repaints_all_in_the_new_colours) {
  const std::string path = std::string(BEUGUNG_BINARY_DIR) + "/recording_palette_test.gif";
  ASSERT_TRUE(pc::gif_begin(path.c_str(), pc::adapter_screen(), 0));
  pc::setrgbpalette(14, 0, 63, 0);
  // No index changed: the colour alone makes the frame.
  pc::gif_frame(pc::adapter_screen(), nullptr, 0, 100 * MS);
  pc::putpixel(5, 7, 9);
  const pc::display_rect dot = {5, 7, 5, 7};
  pc::gif_frame(pc::adapter_screen(), &dot, 1, 200 * MS);
  ASSERT_TRUE(pc::gif_end(300 * MS));

  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  ASSERT_EQ(gif->ImageCount, 3);
  EXPECT_EQ(entry(gif->SColorMap, 14), 0xFFFF55u);  // the header keeps the colours at the start
  EXPECT_EQ(gif->SavedImages[0].ImageDesc.ColorMap, nullptr);

  const SavedImage& recoloured = gif->SavedImages[1];
  ASSERT_NE(recoloured.ImageDesc.ColorMap, nullptr);
  EXPECT_EQ(entry(recoloured.ImageDesc.ColorMap, 14), 0x00FF00u);
  EXPECT_EQ(entry(recoloured.ImageDesc.ColorMap, 7), 0xAAAAAAu);
  EXPECT_EQ(recoloured.ImageDesc.Width, 640);
  EXPECT_EQ(recoloured.ImageDesc.Height, 480);
  // Every pixel written, none left to the old colours underneath.
  int transparent = 0;
  for (int i = 0; i < 640 * 480; ++i) transparent += recoloured.RasterBits[i] >= pc::ADAPTER_COLORS;
  EXPECT_EQ(transparent, 0);
  EXPECT_EQ(recoloured.RasterBits[120 * 640 + 150], 14);

  const SavedImage& after = gif->SavedImages[2];
  ASSERT_NE(after.ImageDesc.ColorMap, nullptr);
  EXPECT_EQ(entry(after.ImageDesc.ColorMap, 14), 0x00FF00u);
  EXPECT_EQ(after.ImageDesc.Width, 1);
  EXPECT_EQ(after.RasterBits[0], 9);
  DGifCloseFile(gif, &error);
}

TEST_F(recording_palette, without_a_colour_change_no_frame_has_a_map_of_its_own) {
  const std::string path = std::string(BEUGUNG_BINARY_DIR) + "/recording_palette_plain.gif";
  ASSERT_TRUE(pc::gif_begin(path.c_str(), pc::adapter_screen(), 0));
  pc::putpixel(5, 7, 9);
  const pc::display_rect dot = {5, 7, 5, 7};
  pc::gif_frame(pc::adapter_screen(), &dot, 1, 200 * MS);
  // Set back to what it was before the next picture: nothing to repaint.
  pc::setrgbpalette(14, 63, 63, 21);
  pc::gif_frame(pc::adapter_screen(), nullptr, 0, 300 * MS);
  ASSERT_TRUE(pc::gif_end(400 * MS));

  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  ASSERT_EQ(gif->ImageCount, 2);
  for (int i = 0; i < gif->ImageCount; ++i)
    EXPECT_EQ(gif->SavedImages[i].ImageDesc.ColorMap, nullptr) << i;
  DGifCloseFile(gif, &error);
}

TEST_F(recording_palette, the_png_carries_the_palette_as_it_stands) {
  pc::setrgbpalette(14, 63, 32, 1);
  const std::string path = std::string(BEUGUNG_BINARY_DIR) + "/recording_palette_test.png";
  ASSERT_TRUE(pc::png_write_screen(path.c_str(), pc::adapter_screen()));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<uint8_t> indices(PNG_IMAGE_SIZE(image));
  std::vector<uint8_t> colormap(PNG_IMAGE_COLORMAP_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, indices.data(), 0, colormap.data()));
  ASSERT_EQ(image.colormap_entries, 16u);
  EXPECT_EQ(colormap[14 * 3 + 0], 0xFF);
  EXPECT_EQ(colormap[14 * 3 + 1], 0x82);
  EXPECT_EQ(colormap[14 * 3 + 2], 0x04);
  EXPECT_EQ(colormap[13 * 3 + 0], 0xFF);  // light magenta as before
  EXPECT_EQ(colormap[13 * 3 + 1], 0x55);
}

}  // namespace
