// SPDX-License-Identifier: GPL-2.0-or-later
#include "icon_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "icon_designs.h"

namespace {

using rgba_pixel = std::array<uint8_t, 4>;

rgba_pixel pixel(const std::vector<uint8_t>& rgba, uint32_t size, uint32_t x, uint32_t y) {
  const uint8_t* p = &rgba[(size_t(y) * size + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

rgba_pixel opaque(uint32_t rgb) {
  return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
}

template <size_t N>
icon_design design(uint16_t grid, const icon_shape (&shapes)[N]) {
  return {grid, shapes, N};
}

// Small designs with the pixels that show each way of getting a shape wrong:
// a shifted or swapped origin, an edge that leaks into the next pixel, a
// share that is not the area covered, the order of painting, a corner.
struct drawing_case {
  const char* name;
  icon_design design;
  uint32_t size;
  std::vector<std::pair<std::array<uint32_t, 2>, rgba_pixel>> expected;  // (x, y), pixel
};

constexpr icon_shape OFF_CORNER[] = {{1, 2, 2, 1, 0, 0xFF0000}};
constexpr icon_shape HALF[] = {{0, 0, 1, 2, 0, 0x00FF00}};
constexpr icon_shape ORDER[] = {{0, 0, 4, 4, 0, 0x0000FF}, {1, 1, 2, 2, 0, 0xFFFFFF}};
constexpr icon_shape OVER_HALF[] = {{0, 0, 2, 2, 0, 0x000000}, {0, 0, 1, 2, 0, 0xFFFFFF}};
constexpr icon_shape ROUND[] = {{0, 0, 8, 8, 2, 0xFFFFFF}};

TEST(icon_scale, a_design_is_drawn_with_each_pixel_its_covered_share) {
  const std::vector<drawing_case> cases = {
      // On whole pixels: the shape's own, nothing left or above or beyond.
      {"whole_pixels",
       design(4, OFF_CORNER),
       4,
       {{{1, 2}, opaque(0xFF0000)},
        {{2, 2}, opaque(0xFF0000)},
        {{0, 2}, {0, 0, 0, 0}},
        {{3, 2}, {0, 0, 0, 0}},
        {{1, 1}, {0, 0, 0, 0}},
        {{1, 3}, {0, 0, 0, 0}}}},
      // Twice the size: each unit is two by two pixels.
      {"enlarged",
       design(4, OFF_CORNER),
       8,
       {{{2, 4}, opaque(0xFF0000)},
        {{5, 5}, opaque(0xFF0000)},
        {{6, 4}, {0, 0, 0, 0}},
        {{2, 3}, {0, 0, 0, 0}}}},
      // Half a pixel covered: half its alpha, the shape's colour.
      {"half_a_pixel", design(2, HALF), 1, {{{0, 0}, {0, 255, 0, 127}}}},
      // Later shapes over earlier ones.
      {"painted_in_order",
       design(4, ORDER),
       4,
       {{{1, 1}, opaque(0xFFFFFF)},
        {{2, 2}, opaque(0xFFFFFF)},
        {{0, 0}, opaque(0x0000FF)},
        {{3, 2}, opaque(0x0000FF)}}},
      // Half covering an opaque pixel mixes the colours and stays opaque.
      {"half_over_opaque", design(2, OVER_HALF), 1, {{{0, 0}, {127, 127, 127, 255}}}},
      // A round corner: the corner pixel holds the circle's share of it
      // (0.31), its neighbour 0.92, the edges beyond the corner whole.
      {"round_corner",
       design(8, ROUND),
       8,
       {{{0, 0}, {255, 255, 255, 80}},
        {{1, 0}, {255, 255, 255, 234}},
        {{2, 0}, opaque(0xFFFFFF)},
        {{0, 2}, opaque(0xFFFFFF)},
        {{4, 4}, opaque(0xFFFFFF)},
        {{7, 7}, {255, 255, 255, 80}}}},
  };
  for (const drawing_case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> rgba = icon_scale(c.design, c.size);
    ASSERT_EQ(rgba.size(), size_t(c.size) * c.size * 4);
    for (const auto& [at, expected] : c.expected)
      EXPECT_EQ(pixel(rgba, c.size, at[0], at[1]), expected) << "x " << at[0] << " y " << at[1];
  }
}

double luminance(const rgba_pixel& p) { return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]; }

// The installed small sizes fall on whole pixels: away from the ground's
// round corners every pixel is one of the design's own colours, none a blend
// of two; and the marks read against the ground: the slit and the central
// maximum bright, the wall light, the ground dark.
TEST(icon_scale, the_programs_icons_are_sharp_and_bright_on_dark_at_every_small_size) {
  for (const program_icons& icons : PROGRAM_ICONS) {
    for (uint32_t size : {16u, 24u, 32u, 48u}) {
      SCOPED_TRACE(std::string(icons.name) + " at " + std::to_string(size));
      const icon_design& d = icon_design_for(icons, size);
      ASSERT_EQ(size % d.grid == 0 || (d.grid % size == 0 && d.grid / size == 2), true);
      std::set<rgba_pixel> own;
      for (size_t i = 0; i < d.count; ++i) own.insert(opaque(d.shapes[i].rgb));
      const std::vector<uint8_t> rgba = icon_scale(d, size);
      // The ground is the first shape; its corners are the only soft pixels.
      const uint32_t corner = (uint32_t(d.shapes[0].radius) * size + d.grid - 1) / d.grid;
      for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
          const bool in_x = x < corner || x >= size - corner;
          const bool in_y = y < corner || y >= size - corner;
          if (in_x && in_y) continue;
          ASSERT_TRUE(own.count(pixel(rgba, size, x, y)) == 1) << "x " << x << " y " << y;
        }
      const rgba_pixel ground = pixel(rgba, size, size / 2, 0);
      const rgba_pixel wall = pixel(rgba, size, size * 5 / 16 + size / 32, size / 8);
      const rgba_pixel central = pixel(rgba, size, size * 3 / 4, size / 2);
      EXPECT_LT(luminance(ground), 40);
      EXPECT_GT(luminance(wall), 120);
      EXPECT_GT(luminance(central), 170);
    }
  }
}

// The SVG is the large design: its grid as the view box, one rectangle a
// shape in order, a whole document.
TEST(icon_scale, the_svg_has_the_designs_grid_and_every_shape) {
  for (const program_icons& icons : PROGRAM_ICONS) {
    SCOPED_TRACE(icons.name);
    const std::string svg = icon_svg(icons.large);
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\"", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos);
    EXPECT_NE(svg.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    size_t rects = 0;
    for (size_t at = svg.find("<rect "); at != std::string::npos; at = svg.find("<rect ", at + 1))
      ++rects;
    EXPECT_EQ(rects, icons.large.count);
    EXPECT_NE(svg.find("fill=\"#0E1A30\""), std::string::npos);  // the ground, first
    EXPECT_LT(svg.find("fill=\"#0E1A30\""), svg.find("fill=\"#8A96A8\""));
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  }
}

}  // namespace
