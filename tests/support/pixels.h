// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the framebuffer in tests, with failure messages that name the first
// wrong pixel and pictures of what was there.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The screen pixel at absolute (x, y).
uint8_t px(int x, int y);

// Palette indices around (x, y), radius r, as text for a failure message.
std::string crop(int x, int y, int r = 3);

// Checks that every pixel of the absolute rectangle has colour c. On failure
// names the first wrong pixel with a crop around it, and writes the actual
// screen and a diff picture (wrong pixels light magenta, right ones of the
// rectangle dark grey, the rest black) under the build tree, naming both.
::testing::AssertionResult region_is(int x0, int y0, int x1, int y1, uint8_t c);

// The whole screen, row by row: a reference for pixels_match.
std::vector<uint8_t> screen_copy();

// Checks that every pixel of the absolute rectangle is as in reference, a
// whole screen (a screen_copy taken earlier, or a picture the test drew up),
// and fails as region_is does, the diff marking the pixels that differ from
// the reference. A reference of another size or a rectangle off the screen
// fails as such.
::testing::AssertionResult pixels_match(const std::vector<uint8_t>& reference, int x0, int y0,
                                        int x1, int y1);

// Checks that every pixel outside the absolute rectangle is as in reference,
// a whole screen, and fails as pixels_match does. The rectangle may reach
// off the screen, or be empty (x1 < x0): then the whole screen is compared.
::testing::AssertionResult pixels_match_outside(const std::vector<uint8_t>& reference, int x0,
                                                int y0, int x1, int y1);

// Copies the absolute rectangle, as far as it lies on the screen, from one
// whole screen to another: for a reference that is one picture in a
// rectangle and another elsewhere.
void copy_rect(std::vector<uint8_t>& picture, const std::vector<uint8_t>& from, int x0, int y0,
               int x1, int y1);

// Draws an 8 x 8 cell of rows (bit 7 leftmost) into picture, a whole screen
// such as a pixels_match reference: its top left corner at (x, y), each bit a
// block of sx by sy pixels, ink where the bit is set and paper where not.
void put_cell(std::vector<uint8_t>& picture, int x, int y, const uint8_t* rows, uint8_t ink,
              uint8_t paper, int sx = 1, int sy = 1);

// Counts the pixels of colour c in the absolute rectangle.
int count_color(int x0, int y0, int x1, int y1, uint8_t c);

// Writes the screen as a PNG under the build tree (for a person to look at a
// failure): returns the path.
std::string dump_screen(const std::string& name);

// Where failure pictures go: BEUGUNG_BINARY_DIR/test_pictures.
std::string failure_picture_dir();
