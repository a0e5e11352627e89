// SPDX-License-Identifier: GPL-2.0-or-later
// A failed pixel compare, against one colour or against a reference screen,
// leaves pictures behind: the screen as it was, and a diff with the wrong
// pixels of the rectangle in a loud colour.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <tarvelin/adapter.h>
#include "support/test_support.h"

namespace {

// The colours of a PNG written by png_write_screen, as 0xRRGGBB a pixel;
// empty when it cannot be read.
std::vector<uint32_t> read_rgb(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  std::vector<uint32_t> rgb(bytes.size() / 3);
  for (size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = uint32_t(bytes[i * 3]) << 16 | uint32_t(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
  return rgb;
}

// The path named in a failure message after label, up to the end of the line.
std::string path_after(const std::string& message, const std::string& label) {
  const size_t at = message.find(label);
  if (at == std::string::npos) return {};
  const size_t start = at + label.size();
  return message.substr(start, message.find('\n', start) - start);
}

uint32_t at(const std::vector<uint32_t>& rgb, int x, int y) {
  return rgb[size_t(y) * pc::ADAPTER_SCREEN_WIDTH + size_t(x)];
}

// The compares of the support, each given the rectangle and its one colour.
struct compare_case {
  const char* name;
  ::testing::AssertionResult (*compare)(int x0, int y0, int x1, int y1, uint8_t c);
};
const compare_case compares[] = {
    {"region_is", region_is},
    {"pixels_match",
     [](int x0, int y0, int x1, int y1, uint8_t c) {
       const std::vector<uint8_t> reference(
           size_t(pc::ADAPTER_SCREEN_WIDTH) * pc::ADAPTER_SCREEN_HEIGHT, c);
       return pixels_match(reference, x0, y0, x1, y1);
     }},
};

void start_adapter() {
  pc::registerfardriver(pc::adapter_vga_driver);
  int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
}

TEST_F(fresh_system, failed_compare_writes_the_screen_and_a_diff_and_names_them) {
  for (const compare_case& k : compares) {
    SCOPED_TRACE(k.name);
    start_adapter();
    ASSERT_EQ(pc::graphresult(), pc::ADAPTER_OK);
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
    pc::bar(0, 0, 639, 479);
    pc::putpixel(12, 21, 5);  // two wrong pixels in the rectangle (10, 20)-(30, 25)
    pc::putpixel(30, 25, 10);
    pc::putpixel(40, 40, 5);  // outside it

    const ::testing::AssertionResult result = k.compare(10, 20, 30, 25, 7);
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("pixel (12, 21) is 5, expected 7"), std::string::npos) << message;
    EXPECT_NE(message.find("around (12, 21):"), std::string::npos) << message;
    const std::string actual = path_after(message, "actual screen: ");
    const std::string diff = path_after(message, "diff: ");
    ASSERT_EQ(actual.rfind(failure_picture_dir() + "/", 0), 0u) << message;
    ASSERT_EQ(diff.rfind(failure_picture_dir() + "/", 0), 0u) << message;
    EXPECT_NE(actual, diff);

    const std::vector<uint32_t> shown = read_rgb(actual);
    ASSERT_EQ(shown.size(), size_t(pc::ADAPTER_SCREEN_WIDTH) * pc::ADAPTER_SCREEN_HEIGHT) << actual;
    EXPECT_EQ(at(shown, 12, 21), pc::adapter_palette_rgb[5]);
    EXPECT_EQ(at(shown, 30, 25), pc::adapter_palette_rgb[10]);
    EXPECT_EQ(at(shown, 40, 40), pc::adapter_palette_rgb[5]);
    EXPECT_EQ(at(shown, 11, 21), pc::adapter_palette_rgb[7]);

    const std::vector<uint32_t> marked = read_rgb(diff);
    ASSERT_EQ(marked.size(), shown.size()) << diff;
    const uint32_t wrong = pc::adapter_palette_rgb[13], right = pc::adapter_palette_rgb[8];
    const uint32_t outside = pc::adapter_palette_rgb[0];
    EXPECT_EQ(at(marked, 12, 21), wrong);
    EXPECT_EQ(at(marked, 30, 25), wrong);
    EXPECT_EQ(at(marked, 10, 20), right);
    EXPECT_EQ(at(marked, 29, 25), right);
    EXPECT_EQ(at(marked, 31, 25), outside);
    EXPECT_EQ(at(marked, 10, 26), outside);
    EXPECT_EQ(at(marked, 40, 40), outside) << "outside the rectangle nothing is judged";

    // A second failure in the same test keeps the first one's pictures.
    const ::testing::AssertionResult again = k.compare(40, 40, 40, 40, 7);
    ASSERT_FALSE(again);
    EXPECT_NE(path_after(again.message(), "actual screen: "), actual);
    EXPECT_TRUE(std::filesystem::exists(actual));
  }
}

// The reference is a screen taken before, not a colour: only the pixels
// changed since are wrong.
TEST_F(fresh_system, pixels_match_judges_against_the_reference_pixel_by_pixel) {
  start_adapter();
  for (int x = 0; x < 64; ++x) pc::putpixel(int16_t(x), 10, int16_t(x % 16));
  const std::vector<uint8_t> before = screen_copy();
  EXPECT_TRUE(pixels_match(before, 0, 0, 639, 479));
  pc::putpixel(33, 10, 2);
  const ::testing::AssertionResult result = pixels_match(before, 0, 0, 639, 479);
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("pixel (33, 10) is 2, expected 1"),
            std::string::npos)
      << result.message();
  EXPECT_TRUE(pixels_match(before, 34, 0, 639, 479)) << "the change is outside the rectangle";
}

TEST_F(fresh_system, pixels_match_refuses_what_it_cannot_compare) {
  start_adapter();
  const std::vector<uint8_t> screen = screen_copy();
  const struct {
    const char* name;
    std::vector<uint8_t> reference;
    int x0, y0, x1, y1;
    const char* says;
  } cases[] = {
      {"a short reference", std::vector<uint8_t>(640), 0, 0, 0, 0, "holds 640 pixels"},
      {"left of the screen", screen, -1, 0, 5, 5, "leaves the screen"},
      {"above the screen", screen, 0, -1, 5, 5, "leaves the screen"},
      {"right of the screen", screen, 600, 0, 640, 5, "leaves the screen"},
      {"below the screen", screen, 0, 400, 5, 480, "leaves the screen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ::testing::AssertionResult result = pixels_match(c.reference, c.x0, c.y0, c.x1, c.y1);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(c.says), std::string::npos) << result.message();
  }
}

TEST_F(fresh_system, passing_compare_writes_nothing) {
  for (const compare_case& k : compares) {
    SCOPED_TRACE(k.name);
    start_adapter();
    const std::string first =
        failure_picture_dir() + "/fresh_system.passing_compare_writes_nothing.1.actual.png";
    std::filesystem::remove_all(first);
    EXPECT_TRUE(k.compare(0, 0, 639, 479, 0));
    EXPECT_FALSE(std::filesystem::exists(first));
  }
}

}  // namespace
