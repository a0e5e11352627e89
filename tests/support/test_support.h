// Shared test helpers: a fresh system for each test, and failure output that
// points at the wrong pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Puts every module back to its state at program start: platform (time,
// timer, mouse driver, display, keyboard), the adapter, gstate, the mouse
// layer, the buttons, the clock and the timers, and the lesson's scene state.
void reset_everything();

// reset_everything, then ginit as the lesson does (headless display, virtual clock).
void start_graphics();

// The screen pixel at absolute (x, y).
uint8_t px(int x, int y);

// Palette indices around (x, y), radius r, as text for a failure message.
std::string crop(int x, int y, int r = 3);

// Checks that every pixel of the absolute rectangle has colour c; on failure
// names the first wrong pixel with a crop around it.
::testing::AssertionResult region_is(int x0, int y0, int x1, int y1, uint8_t c);

// Counts the pixels of colour c in the absolute rectangle.
int count_color(int x0, int y0, int x1, int y1, uint8_t c);

// Writes the screen as a PNG under the build tree (for a person to look at a
// failure): returns the path.
std::string dump_screen(const std::string& name);

// Fixture: every test starts from reset_everything().
class fresh_system : public ::testing::Test {
 protected:
  void SetUp() override { reset_everything(); }
};

// Fixture: graphics started as the lesson starts them.
class graphics_on : public ::testing::Test {
 protected:
  void SetUp() override { start_graphics(); }
};
