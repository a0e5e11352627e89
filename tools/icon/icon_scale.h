// SPDX-License-Identifier: GPL-2.0-or-later
// An icon as a few rounded rectangles on a square grid of design units,
// drawn at a size in pixels or written as SVG. The small sizes have their
// own grids, so that a 16-pixel icon is drawn on whole pixels instead of
// being a reduction of the large one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct icon_shape {
  int16_t x = 0, y = 0;  // top left corner, design units
  int16_t w = 0, h = 0;  // width and height
  int16_t radius = 0;    // of every corner; 0 for square ones
  uint32_t rgb = 0;      // 0xRRGGBB, opaque
};

// The shapes, painted in order, on a grid of `grid` x `grid` units.
struct icon_design {
  uint16_t grid = 0;
  const icon_shape* shapes = nullptr;
  size_t count = 0;
};

// The design at size x size RGBA pixels, row by row: transparent where no
// shape covers, and a pixel a shape's edge crosses takes its share of it.
std::vector<uint8_t> icon_scale(const icon_design& design, uint32_t size);

// The design as an SVG document with the grid as its view box.
std::string icon_svg(const icon_design& design);
