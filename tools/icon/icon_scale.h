// SPDX-License-Identifier: GPL-2.0-or-later
// A square of the screen reduced to an icon: each icon pixel is the average
// colour of the screen area it covers, so that the lesson's one-pixel lines
// stay visible as softer lines instead of vanishing between samples.
#pragma once

#include <cstdint>
#include <vector>

struct icon_crop {
  int16_t left = 0;  // the square's left column, absolute screen pixels
  int16_t top = 0;   // its top row
  int16_t side = 0;  // its width and height in screen pixels
};

// The square as size x size RGBA pixels (opaque), row by row. The square
// must lie on the 640 x 480 screen; size may be larger than side.
std::vector<uint8_t> icon_scale(const uint8_t* screen, const icon_crop& crop, uint32_t size);
