// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse layer over the driver: reset, range, placing and reading the
// pointer, counted hide and show, shapes, and the fatal driver message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <tarvelin/display.h>
#include <tarvelin/graphics.h>
#include <tarvelin/mouse_driver.h>
#include "mouse_internal.h"
#include "support/test_support.h"

namespace {

struct screen_point {
  int16_t x, y;
};

// Gives the position in screen pixels, independent of the current viewport, and drops the button
// state that mouse_screenpos returns.
screen_point pointer_at() {
  screen_point p{};
  mouse_screenpos(&p.x, &p.y);
  return p;
}

// Asks the display and not the mouse layer, so a test sees the outcome of the hide and show
// counting.
bool pointer_visible() { return pc::display_get_pointer().visible; }

using mouse_layer = graphics_on;

// The corners are inclusive screen pixels, and the centre is half their sum, truncated: 20 and 101
// give 121 / 2 = 60, 10 and 61 give 35.
struct init_case {
  int16_t left, top, right, bottom;
  int16_t centre_x, centre_y;
};

// The viewport has to be set before mouse_init, which takes the pointer's range and its centre
// from the viewport in force at that moment.
TEST_F(mouse_layer, init_confines_to_the_viewport_and_centres) {
  constexpr init_case cases[] = {
      {0, 0, 639, 479, 319, 239},    // the lesson's full-screen viewport
      {160, 0, 639, 479, 399, 239},  // ginit's square one
      {20, 10, 101, 61, 60, 35},     // halves truncated
  };
  for (const init_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "viewport " << c.left << "," << c.top);
    gviewport(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(mouse_init(), 3);
    EXPECT_EQ(gstate.mouse_active, 1);
    screen_point p = pointer_at();
    EXPECT_EQ(p.x, c.centre_x);
    EXPECT_EQ(p.y, c.centre_y);
    EXPECT_TRUE(pointer_visible());
    // Two points beyond opposite corners test all four limits: (-50, 1000) must stop at left and
    // bottom, (700, -5) at right and top. 700 lies beyond 639, the largest right edge in the
    // table.
    mouse_screengoto(-50, 1000);
    p = pointer_at();
    EXPECT_EQ(p.x, c.left);
    EXPECT_EQ(p.y, c.bottom);
    mouse_screengoto(700, -5);
    p = pointer_at();
    EXPECT_EQ(p.x, c.right);
    EXPECT_EQ(p.y, c.top);
  }
}

// Zeroed before each goto, so that the test sees exactly one hook call per movement.
int moved_calls = 0;
void count_moved() { ++moved_calls; }

// The expected screen point is the viewport's corner plus the viewport pixel (100, 50). With the
// corner at (20, 10) that makes (120, 60).
TEST_F(mouse_layer, goto_adds_the_viewport_corner_and_calls_the_hook) {
  struct goto_case {
    int16_t left, top;
    int16_t screen_x, screen_y;
  };
  constexpr goto_case cases[] = {{0, 0, 100, 50}, {20, 10, 120, 60}};
  gviewport(0, 0, 639, 479);
  mouse_init();
  mouse_data.pointer_moved_hook = count_moved;
  for (const goto_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "viewport at " << c.left << "," << c.top);
    gviewport(c.left, c.top, 600, 400);
    gwindow(-1.0f, 1.0f, -0.5f, 2.0f);  // y up, uneven scales
    moved_calls = 0;
    // The world point is computed back from a pixel under the viewport and window just set, so it
    // has to come after both calls. mouse_goto must undo the conversion, including the narrowing
    // to float, and land on exactly that pixel.
    mouse_goto(float(_gworldx(100)), float(_gworldy(50)));
    screen_point p = pointer_at();
    EXPECT_EQ(p.x, c.screen_x);
    EXPECT_EQ(p.y, c.screen_y);
    EXPECT_EQ(moved_calls, 1);
  }
}

// World to pixel and back again. The window of 4/3 by 1 over roughly 320 by 240 pixels gives about
// 240 pixels to the unit, so the half pixel allowed below is about 0.002.
TEST_F(mouse_layer, position_returns_the_world_point_of_goto) {
  gviewport(0, 0, 639, 479);
  mouse_init();
  gviewport(20, 10, 339, 249);
  gwindow(0.0f, 4.0f / 3.0f, 0.0f, 1.0f);
  constexpr float points[][2] = {{0.25f, 0.75f}, {1.0f, 0.1f}, {0.0f, 1.0f}, {0.333f, 0.501f}};
  for (const auto& pt : points) {
    SCOPED_TRACE(testing::Message() << "goto " << pt[0] << "," << pt[1]);
    mouse_goto(pt[0], pt[1]);
    // Both start values lie outside the window, so a coordinate that mouse_position left unwritten
    // would fail the comparison.
    float x = -9, y = -9;
    EXPECT_EQ(mouse_position(&x, &y), 0);
    // Up to the pixel rounding: half a pixel either way.
    EXPECT_NEAR(x, pt[0], 0.5 / std::fabs(gstate.scale_x) + 1e-6);
    // World y runs up while screen y runs down, so the scale can be negative; the tolerance needs
    // its magnitude.
    EXPECT_NEAR(y, pt[1], 0.5 / std::fabs(gstate.scale_y) + 1e-6);
  }
}

TEST_F(mouse_layer, position_and_screenpos_report_the_buttons) {
  gviewport(0, 0, 639, 479);
  mouse_init();
  // 5 is the left button's bit 1 plus the middle button's bit 4. Both reading calls must return
  // the whole mask, not just one button.
  pc::mouse_driver_deliver(10, 20, 5);
  float x, y;
  EXPECT_EQ(mouse_position(&x, &y), 5);
  int16_t sx, sy;
  EXPECT_EQ(mouse_screenpos(&sx, &sy), 5);
  EXPECT_EQ(sx, 10);
  EXPECT_EQ(sy, 20);
}

// The hides are counted: two hides need two shows, and the first show alone leaves the pointer
// hidden. The count stops at visible, so after one show too many a single hide still works.
TEST_F(mouse_layer, nested_hides_keep_the_pointer_hidden_until_the_last_show) {
  gviewport(0, 0, 639, 479);
  mouse_init();
  mouse_off();
  EXPECT_FALSE(pointer_visible());
  gclear(3);  // the drawing guard's hide and show nest inside
  EXPECT_FALSE(pointer_visible());
  mouse_off();
  mouse_on();
  EXPECT_FALSE(pointer_visible());
  mouse_on();
  EXPECT_TRUE(pointer_visible());
  mouse_on();  // an extra show does not bank a later hide
  mouse_off();
  EXPECT_FALSE(pointer_visible());
}

// A hidden pointer that stays hidden and unchanged need not reach the
// display, but one moved or reshaped while hidden must: the display shows
// it where and as the driver has it once it is shown again.
TEST_F(mouse_layer, a_hidden_pointer_moved_or_reshaped_reaches_the_display) {
  // Each case pairs a change made while the pointer is hidden with a check on the display's own
  // copy of the pointer.
  struct hidden_case {
    const char* name;
    std::function<void()> change;
    std::function<bool(const pc::display_pointer&)> shows_it;
  };
  // Its hot spot is (7, 8) and the arrow's is (0, 0), so a display still holding the arrow cannot
  // pass.
  const pointer_shape& cross = mouse_predefined_shapes[3];
  const hidden_case cases[] = {
      {"moved", [] { mouse_screengoto(40, 50); },
       [](const pc::display_pointer& p) { return p.x == 40 && p.y == 50; }},
      {"reshaped", [&cross] { mouse_setshape(&cross); },
       [&cross](const pc::display_pointer& p) {
         return p.hot_x == cross.hot_x && p.hot_y == cross.hot_y &&
                p.cursor_mask[7] == cross.cursor_mask[7];
       }},
  };
  for (const hidden_case& c : cases) {
    SCOPED_TRACE(c.name);
    start_graphics();
    gviewport(0, 0, 639, 479);
    mouse_init();
    // Hidden twice, so that the first show below still leaves the pointer hidden and its effect on
    // the marks can be measured alone.
    mouse_off();
    mouse_off();
    c.change();
    EXPECT_FALSE(pointer_visible());
    EXPECT_TRUE(c.shows_it(pc::display_get_pointer())) << "told while hidden";
    const uint64_t marks = pc::display_mark_count();
    mouse_on();
    EXPECT_EQ(pc::display_mark_count(), marks) << "a hidden pointer marks nothing";
    EXPECT_FALSE(pointer_visible());
    mouse_on();
    EXPECT_TRUE(pointer_visible());
    EXPECT_TRUE(c.shows_it(pc::display_get_pointer()));
  }
}

// The comparison is by address: mouse_getshape hands out the table's entry itself.
TEST_F(mouse_layer, getshape_before_any_shape_is_the_arrow) {
  gviewport(0, 0, 639, 479);
  mouse_init();
  EXPECT_EQ(mouse_getshape(), &mouse_predefined_shapes[0]);
}

TEST_F(mouse_layer, shape_hands_the_driver_both_masks_and_the_hot_spot) {
  gviewport(0, 0, 639, 479);
  mouse_init();
  // For every table entry the masks are compared in full as the display holds them, which shows
  // that they passed through the driver unchanged.
  for (int16_t n = 0; n < 7; ++n) {
    SCOPED_TRACE(testing::Message() << "shape " << n);
    const pointer_shape& want = mouse_predefined_shapes[n];
    mouse_shape(n);
    const pc::display_pointer& got = pc::display_get_pointer();
    EXPECT_THAT(got.screen_mask, testing::ElementsAreArray(want.screen_mask));
    EXPECT_THAT(got.cursor_mask, testing::ElementsAreArray(want.cursor_mask));
    EXPECT_EQ(got.hot_x, want.hot_x);
    EXPECT_EQ(got.hot_y, want.hot_y);
    EXPECT_EQ(mouse_getshape(), &want);
  }
}

// The screen mask is ANDed with the pixel and the cursor mask then XORed. Bits 0 and 0 give black,
// 0 and 1 white, 1 and 1 invert; 1 and 0 would leave the background, so nothing would be drawn at
// the hot spot.
TEST(mouse_shapes, every_hot_spot_lies_on_a_drawn_pixel) {
  // Hot spot of each shape as drawn by hand, and what shows there.
  struct hot_case {
    int16_t x, y;
    bool and_bit, xor_bit;
  };
  constexpr hot_case cases[7] = {
      {0, 0, false, false},  // arrow tip: black outline
      {7, 8, true, true},    // cross centres invert
      {7, 8, true, true},   {7, 8, true, true},
      {7, 8, true, true},   {4, 0, false, true},  // finger tip: white
      {0, 0, false, false},                       // hand's tip: black outline
  };
  for (int n = 0; n < 7; ++n) {
    SCOPED_TRACE(testing::Message() << "shape " << n);
    const pointer_shape& s = mouse_predefined_shapes[n];
    const hot_case& c = cases[n];
    // A wrong hot spot stops the test here, before its values serve as row index and shift count.
    ASSERT_EQ(s.hot_x, c.x);
    ASSERT_EQ(s.hot_y, c.y);
    // The leftmost column is the highest bit: hot_x 4 gives 0x0800, hot_x 7 gives 0x0100.
    const uint16_t bit = uint16_t(0x8000 >> s.hot_x);
    EXPECT_EQ((s.screen_mask[s.hot_y] & bit) != 0, c.and_bit);
    EXPECT_EQ((s.cursor_mask[s.hot_y] & bit) != 0, c.xor_bit);
  }
}

// Shape 4 is chosen first because falling back to the arrow, shape 0, would then be noticed. 7 is
// the first number past the table.
TEST_F(mouse_layer, shape_numbers_outside_the_table_are_ignored) {
  gviewport(0, 0, 639, 479);
  mouse_init();
  mouse_shape(4);
  for (int16_t n : {int16_t(7), int16_t(-1), int16_t(0x7FFF)}) {
    mouse_shape(n);
    EXPECT_EQ(mouse_getshape(), &mouse_predefined_shapes[4]) << n;
  }
}

TEST_F(mouse_layer, exit_resets_the_driver_once) {
  gviewport(0, 0, 639, 479);
  mouse_init();
  mouse_screengoto(5, 5);
  mouse_exit();
  EXPECT_EQ(gstate.mouse_active, 0);
  EXPECT_FALSE(pointer_visible());  // the reset hides the pointer
  EXPECT_NE(pointer_at().x, 5);     // and centres it
  // The position is the witness: a second reset would centre the pointer again and move x away
  // from 5.
  mouse_screengoto(5, 5);
  mouse_exit();  // nothing left to reset
  EXPECT_EQ(pointer_at().x, 5);
}

const std::string no_driver = MOUSE_MESSAGE_NO_DRIVER;

// The fixture turns graphics on but leaves out mouse_init. EXPECT_EXIT runs each call in a child
// process, so the exit ends only the child and the loop goes on; the child's error output must be
// the message and nothing else.
TEST_F(mouse_layer, operations_before_init_end_with_the_driver_message) {
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"mouse_on", [] { mouse_on(); }},
      {"mouse_off", [] { mouse_off(); }},
      {"mouse_position",
       [] {
         float x, y;
         mouse_position(&x, &y);
       }},
      {"mouse_goto", [] { mouse_goto(0.5f, 0.5f); }},
      {"mouse_shape", [] { mouse_shape(1); }},
      {"mouse_getshape", [] { mouse_getshape(); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    EXPECT_EXIT(call(), testing::ExitedWithCode(255), testing::Eq(no_driver));
  }
}

// Unlike the calls in the test above, mouse_screengoto and mouse_screenpos do not demand an
// earlier mouse_init.
TEST_F(mouse_layer, screen_calls_work_without_init) {
  mouse_screengoto(33, 44);
  EXPECT_EQ(pointer_at().x, 33);
  EXPECT_EQ(pointer_at().y, 44);
}

// Here mouse_init itself must end the program, with the same message and exit code as a call made
// too early.
TEST_F(mouse_layer, no_pointing_device_ends_with_the_driver_message) {
  pc::mouse_driver_set_present(false);
  EXPECT_EXIT(mouse_init(), testing::ExitedWithCode(255), testing::Eq(no_driver));
}

}  // namespace
