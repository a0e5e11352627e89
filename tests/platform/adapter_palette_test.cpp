// SPDX-License-Identifier: GPL-2.0-or-later
// The colour registers: 6 bits a channel as the VGA's, the defaults back on
// graphdefaults, and the display told when a colour changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapter_fixture.h"

namespace {

constexpr uint32_t EGA_LIGHT_MAGENTA = 0xFF55FF, EGA_YELLOW = 0xFFFF55;

using adapter_palette = adapter_on;

TEST_F(adapter_palette, six_bit_channels_widen_to_eight_with_their_top_bits_repeated) {
  struct row {
    int16_t r, g, b;
    uint32_t rgb;
  };
  // 63 is full, 1 is 4 (0b000001 -> 0b00000100), 32 is 130 (0b100000 -> 0b10000010);
  // bits above the sixth are not the DAC's.
  const row table[] = {{63, 0, 0, 0xFF0000},
                       {0, 1, 32, 0x000482},
                       {21, 42, 63, 0x55AAFF},
                       {64 + 63, 128, 255, 0xFF00FF}};
  for (const row& r : table) {
    pc::setrgbpalette(13, r.r, r.g, r.b);
    EXPECT_EQ(pc::adapter_palette_rgb[13], r.rgb) << r.r << ", " << r.g << ", " << r.b;
  }
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_OK);
  EXPECT_EQ(pc::adapter_palette_rgb[14], EGA_YELLOW);  // the others stay
}

TEST_F(adapter_palette, a_colour_number_outside_the_sixteen_is_an_error_and_changes_nothing) {
  const std::vector<uint32_t> before(pc::adapter_palette_rgb, pc::adapter_palette_rgb + 16);
  for (int16_t c : {-1, 16, 255}) {
    pc::setrgbpalette(c, 63, 63, 63);
    EXPECT_EQ(pc::graphresult(), pc::ADAPTER_ERR_GENERIC) << c;
  }
  EXPECT_EQ(std::vector<uint32_t>(pc::adapter_palette_rgb, pc::adapter_palette_rgb + 16), before);
}

TEST_F(adapter_palette, graphdefaults_and_a_new_start_bring_back_the_ega_colours) {
  pc::setrgbpalette(13, 1, 2, 3);
  pc::graphdefaults();
  EXPECT_EQ(pc::adapter_palette_rgb[13], EGA_LIGHT_MAGENTA);
  pc::setrgbpalette(13, 1, 2, 3);
  pc::closegraph();
  int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
  EXPECT_EQ(pc::adapter_palette_rgb[13], EGA_LIGHT_MAGENTA);
}

TEST_F(adapter_palette, a_change_marks_the_whole_screen_for_the_display) {
  const pc::display_rect r = marked_by([] { pc::setrgbpalette(2, 10, 20, 30); });
  EXPECT_EQ(r.x0, 0);
  EXPECT_EQ(r.y0, 0);
  EXPECT_EQ(r.x1, 639);
  EXPECT_EQ(r.y1, 479);
  // Setting the colour it has already changes nothing on the screen.
  const pc::display_rect none = marked_by([] { pc::setrgbpalette(2, 10, 20, 30); });
  EXPECT_GT(none.x0, none.x1);
  // No index changes, and still the screen must be presented anew.
  pc::setrgbpalette(2, 40, 20, 30);
  EXPECT_NE(pc::display_present_due_ns(), UINT64_MAX);
}

TEST(adapter_palette_off, before_graphics_the_registers_are_not_reached) {
  reset_everything();
  pc::setrgbpalette(13, 0, 0, 0);
  EXPECT_EQ(pc::graphresult(), pc::ADAPTER_ERR_NOT_INITIALISED);
  EXPECT_EQ(pc::adapter_palette_rgb[13], EGA_LIGHT_MAGENTA);
}

}  // namespace
