// SPDX-License-Identifier: GPL-2.0-or-later
#include "icon_designs.h"

namespace {

// The colours. A dark ground, so that the light and the fringes read bright
// on any panel or desktop.
constexpr uint32_t GROUND = 0x0E1A30;
constexpr uint32_t WALL = 0x8A96A8;
constexpr uint32_t SCREEN = 0x2A3A58;
// The lesson's light: the beam, the slit lit through, the central maximum
// and the first and second side maxima, each dimmer.
constexpr uint32_t BEAM = 0x1E7A3E;
constexpr uint32_t SLIT = 0xE8FFEC;
constexpr uint32_t FRINGE0 = 0x4ADE80;
constexpr uint32_t FRINGE1 = 0x23A455;
constexpr uint32_t FRINGE2 = 0x17713A;
// White light: the beam, the slits, the central maximum and the spectrum
// of an order from its inner (blue) to its outer (red) edge; the second
// order dimmer.
constexpr uint32_t WHITE_BEAM = 0x404A60;
constexpr uint32_t WHITE_SLIT = 0xFFFFFF;
constexpr uint32_t WHITE = 0xF4F7FB;
constexpr uint32_t BLUE = 0x4C6EF5;
constexpr uint32_t GREEN = 0x2BC45A;
constexpr uint32_t YELLOW = 0xF5C518;
constexpr uint32_t RED = 0xF0453A;
constexpr uint32_t DIM_BLUE = 0x3A55B8;
constexpr uint32_t DIM_RED = 0xA0342E;

// x, y, width, height, corner radius, colour. Every design is symmetric
// about the middle row, as the pattern is about the axis.
constexpr icon_shape LESSON_16[] = {
    {0, 0, 16, 16, 2, GROUND}, {1, 7, 4, 2, 0, BEAM},     {5, 1, 2, 6, 0, WALL},
    {5, 9, 2, 6, 0, WALL},     {5, 7, 2, 2, 0, SLIT},     {9, 6, 6, 4, 0, FRINGE0},
    {9, 3, 4, 2, 0, FRINGE1},  {9, 11, 4, 2, 0, FRINGE1}, {9, 1, 2, 1, 0, FRINGE2},
    {9, 14, 2, 1, 0, FRINGE2},
};

constexpr icon_shape LESSON_24[] = {
    {0, 0, 24, 24, 3, GROUND}, {1, 10, 6, 4, 0, BEAM},     {7, 2, 3, 8, 0, WALL},
    {7, 14, 3, 8, 0, WALL},    {7, 10, 3, 4, 0, SLIT},     {12, 2, 1, 20, 0, SCREEN},
    {14, 9, 8, 6, 0, FRINGE0}, {14, 5, 5, 2, 0, FRINGE1},  {14, 17, 5, 2, 0, FRINGE1},
    {14, 2, 3, 1, 0, FRINGE2}, {14, 21, 3, 1, 0, FRINGE2},
};

constexpr icon_shape LESSON_64[] = {
    {0, 0, 64, 64, 10, GROUND},   {4, 28, 16, 8, 0, BEAM},     {20, 8, 6, 20, 0, WALL},
    {20, 36, 6, 20, 0, WALL},     {20, 28, 6, 8, 0, SLIT},     {32, 6, 2, 52, 0, SCREEN},
    {36, 24, 22, 16, 0, FRINGE0}, {36, 14, 14, 6, 0, FRINGE1}, {36, 44, 14, 6, 0, FRINGE1},
    {36, 6, 8, 4, 0, FRINGE2},    {36, 54, 8, 4, 0, FRINGE2},
};

constexpr icon_shape EXPLORER_16[] = {
    {0, 0, 16, 16, 2, GROUND},
    {1, 3, 4, 10, 0, WHITE_BEAM},
    {5, 1, 2, 14, 0, WALL},
    // Four slits, three apart.
    {5, 3, 2, 1, 0, WHITE_SLIT},
    {5, 6, 2, 1, 0, WHITE_SLIT},
    {5, 9, 2, 1, 0, WHITE_SLIT},
    {5, 12, 2, 1, 0, WHITE_SLIT},
    {9, 6, 6, 4, 0, WHITE},
    {9, 2, 4, 1, 0, RED},
    {9, 3, 4, 1, 0, GREEN},
    {9, 4, 4, 1, 0, BLUE},
    {9, 11, 4, 1, 0, BLUE},
    {9, 12, 4, 1, 0, GREEN},
    {9, 13, 4, 1, 0, RED},
};

constexpr icon_shape EXPLORER_24[] = {
    {0, 0, 24, 24, 3, GROUND},    {1, 4, 6, 16, 0, WHITE_BEAM}, {7, 2, 3, 20, 0, WALL},
    {7, 5, 3, 2, 0, WHITE_SLIT},  {7, 9, 3, 2, 0, WHITE_SLIT},  {7, 13, 3, 2, 0, WHITE_SLIT},
    {7, 17, 3, 2, 0, WHITE_SLIT}, {12, 2, 1, 20, 0, SCREEN},    {14, 9, 8, 6, 0, WHITE},
    {14, 4, 5, 1, 0, RED},        {14, 5, 5, 1, 0, GREEN},      {14, 6, 5, 1, 0, BLUE},
    {14, 17, 5, 1, 0, BLUE},      {14, 18, 5, 1, 0, GREEN},     {14, 19, 5, 1, 0, RED},
};

constexpr icon_shape EXPLORER_64[] = {
    {0, 0, 64, 64, 10, GROUND},
    {4, 14, 16, 36, 0, WHITE_BEAM},
    {20, 8, 6, 48, 0, WALL},
    // Four slits, eight apart.
    {20, 18, 6, 4, 0, WHITE_SLIT},
    {20, 26, 6, 4, 0, WHITE_SLIT},
    {20, 34, 6, 4, 0, WHITE_SLIT},
    {20, 42, 6, 4, 0, WHITE_SLIT},
    {32, 6, 2, 52, 0, SCREEN},
    {36, 26, 22, 12, 0, WHITE},
    {36, 14, 16, 2, 0, RED},
    {36, 16, 16, 2, 0, YELLOW},
    {36, 18, 16, 2, 0, GREEN},
    {36, 20, 16, 2, 0, BLUE},
    {36, 42, 16, 2, 0, BLUE},
    {36, 44, 16, 2, 0, GREEN},
    {36, 46, 16, 2, 0, YELLOW},
    {36, 48, 16, 2, 0, RED},
    {36, 6, 8, 2, 0, DIM_RED},
    {36, 8, 8, 2, 0, DIM_BLUE},
    {36, 54, 8, 2, 0, DIM_BLUE},
    {36, 56, 8, 2, 0, DIM_RED},
};

template <size_t N>
constexpr icon_design design(uint16_t grid, const icon_shape (&shapes)[N]) {
  return {grid, shapes, N};
}

}  // namespace

const program_icons PROGRAM_ICONS[2] = {
    {"lesson", "beugung", design(16, LESSON_16), design(24, LESSON_24), design(64, LESSON_64)},
    {"explorer", "beugung-explorer", design(16, EXPLORER_16), design(24, EXPLORER_24),
     design(64, EXPLORER_64)},
};

const icon_design& icon_design_for(const program_icons& icons, uint32_t size) {
  if (size <= 16) return icons.small;
  if (size % 24 == 0 && size <= 48) return icons.medium;
  return icons.large;
}
