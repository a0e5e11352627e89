// SPDX-License-Identifier: GPL-2.0-or-later
// Arcs through the pixel sink in XOR mode: each pixel of an arc is toggled
// once, so an arc drawn twice vanishes, also where a thick arc's ring and its
// outline share pixels, and the sink's map does not outlive the primitive.
// (ellipse itself draws in copy mode whatever the write mode.)
#include <gtest/gtest.h>

#include <vector>

#include "adapter_fixture.h"
#include "adapter_sink.h"

namespace {

struct arc_case {
  const char* name;
  int cx, cy;
  int16_t start, end;
  int rx, ry;
  int16_t thickness;
};

const arc_case ARCS[] = {
    {"full circle", 320, 240, 0, 360, 50, 50, pc::ADAPTER_THIN},
    {"full circle, thick", 320, 240, 0, 360, 50, 50, pc::ADAPTER_THICK},
    {"arc through 0 degrees, thick", 320, 240, 277, 83, 90, 60, pc::ADAPTER_THICK},
    {"flat ellipse, thick", 320, 240, 0, 360, 80, 2, pc::ADAPTER_THICK},
    {"narrow ellipse, thick", 320, 240, 30, 300, 3, 70, pc::ADAPTER_THICK},
    {"stroke, radius 0 across", 320, 240, 0, 360, 0, 9, pc::ADAPTER_THICK},
    {"centre, radius 0", 320, 240, 0, 360, 0, 0, pc::ADAPTER_THICK},
    {"off the screen's corner", 5, 5, 0, 360, 40, 30, pc::ADAPTER_THICK},
};

constexpr uint8_t INK = 5;  // on the grey 7: copy gives 5, XOR gives 2

TEST_F(adapter_on, an_arc_in_xor_toggles_each_pixel_of_the_copied_arc_once) {
  pc::setcolor(INK);
  for (const arc_case& c : ARCS) {
    SCOPED_TRACE(c.name);
    pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, c.thickness);
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
    pc::bar(0, 0, 639, 479);
    pc::adapter_arc(c.cx, c.cy, c.start, c.end, c.rx, c.ry, false);
    std::vector<uint8_t> toggled = screen_copy();
    for (uint8_t& p : toggled) p = p == INK ? 7 ^ INK : 7;
    pc::bar(0, 0, 639, 479);
    pc::adapter_arc(c.cx, c.cy, c.start, c.end, c.rx, c.ry, true);
    ASSERT_TRUE(pixels_match(toggled, 0, 0, 639, 479));
    pc::adapter_arc(c.cx, c.cy, c.start, c.end, c.rx, c.ry, true);
    ASSERT_TRUE(region_is(0, 0, 639, 479, 7));
  }
}

// A thick arc, a rectangle over it and a thick line across both, all in
// XOR, then all again in another order: the screen is as before. A pixel
// left in the sink's map by one primitive would be skipped by the next.
TEST_F(adapter_on, xor_arcs_and_lines_across_them_undo_in_any_order) {
  pc::setcolor(INK);
  pc::setwritemode(pc::ADAPTER_XOR);
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THICK);
  auto arc = [] { pc::adapter_arc(200, 200, 0, 360, 60, 40, true); };
  auto box = [] { pc::rectangle(140, 160, 260, 240); };  // touching the arc at four places
  auto cross = [] { pc::line(120, 130, 290, 260); };
  arc();
  box();
  cross();
  EXPECT_EQ(px(140, 160), 7 ^ INK);  // the box's corner alone
  EXPECT_EQ(px(261, 200), 7);        // the arc's ring and the box's side: toggled twice
  cross();
  arc();
  box();
  EXPECT_TRUE(region_is(0, 0, 639, 479, 7));
}

}  // namespace
