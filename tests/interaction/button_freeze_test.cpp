// SPDX-License-Identifier: GPL-2.0-or-later
// Deferred drawing: what falls due while frozen is recorded in the records
// and drawn by the resume that ends the outermost freeze.
#include <functional>

#include <tarvelin/display.h>
#include <tarvelin/mouse_driver.h>
#include "interaction/button_fixture.h"

using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

constexpr int X1 = 100, Y1 = 50, X2 = 164, Y2 = 74;
constexpr int IN_X = 120, IN_Y = 60;

// Black only in the down look of the button over (X1, Y1)-(X2, Y2).
uint8_t down_corner() { return px(X1 + 2, Y1 + 2); }

TEST_F(fresh_system, nested_freezes_count_and_only_the_last_resume_replays) {
  EXPECT_EQ(button_freeze(1), 0);
  EXPECT_EQ(button_freeze(1), -1);
  EXPECT_EQ(button_freeze(0), -2);
  EXPECT_EQ(button_data.frozen.depth, -1);
  EXPECT_EQ(button_freeze(0), -1);
  EXPECT_EQ(button_data.frozen.depth, 0);
  EXPECT_EQ(button_freeze(0), 0) << "a resume without a suspend does nothing";
  EXPECT_EQ(button_data.frozen.depth, 0);
}

TEST_F(buttons_on, press_while_frozen_is_queued_at_once_and_drawn_at_the_last_resume) {
  const int16_t h = define_button(X1, Y1, X2, Y2);
  mouse_at(IN_X, IN_Y);
  drain_queue();
  EXPECT_EQ(button_freeze(1), 0);
  EXPECT_EQ(button_freeze(1), -1);
  mouse_at(IN_X, IN_Y, 1);
  EXPECT_THAT(drain_queue(), ElementsAre(Pair(h, BUTTON_EV_PRESS_LEFT), Pair(h, BUTTON_EV_DOWN)));
  EXPECT_TRUE(button_data.table[0].status & BUTTON_DOWN);
  EXPECT_FALSE(button_data.table[0].status & BUTTON_DRAWN_DOWN);
  EXPECT_EQ(down_corner(), FACE);

  EXPECT_EQ(button_freeze(0), -2);
  EXPECT_EQ(down_corner(), FACE);
  EXPECT_EQ(pointer_position(), std::make_pair(IN_X, IN_Y));

  EXPECT_EQ(button_freeze(0), -1);
  EXPECT_EQ(down_corner(), 0);
  EXPECT_TRUE(region_is(X1 + 3, Y1 + 3, X2 - 2, Y2 - 2, FACE));
  EXPECT_TRUE(button_data.table[0].status & BUTTON_DRAWN_DOWN);
  EXPECT_EQ(pointer_position(), std::make_pair(IN_X + 1, IN_Y + 1))
      << "pointer moved with the face";
}

TEST_F(buttons_on, click_while_frozen_leaves_only_the_two_masks_on_the_face) {
  define_button(X1, Y1, X2, Y2, 1, 6, 5);
  mouse_at(IN_X, IN_Y);
  button_freeze(1);
  mouse_at(IN_X, IN_Y, 1);
  mouse_at(IN_X, IN_Y, 0);
  EXPECT_EQ(button_data.table[0].status & BUTTON_PENDING_MASK, 6 ^ 5);
  button_freeze(0);
  EXPECT_TRUE(region_is(X1 + 2, Y1 + 2, X2 - 3, Y2 - 3, FACE ^ 6 ^ 5));
  EXPECT_EQ(px(X1 + 1, Y1 + 1), 15) << "still the up look";
  EXPECT_EQ(button_data.table[0].status & (BUTTON_DOWN | BUTTON_DRAWN_DOWN | BUTTON_PENDING_MASK),
            0);
  EXPECT_EQ(pointer_position(), std::make_pair(IN_X, IN_Y));
}

TEST_F(buttons_on, removal_while_frozen_happens_at_the_resume) {
  const int16_t h = define_button(X1, Y1, X2, Y2);
  button_freeze(1);
  button_remove(h, 0);
  EXPECT_TRUE(button_data.table[0].status & BUTTON_REMOVE_PENDING);
  EXPECT_TRUE(button_data.table[0].status & BUTTON_IN_USE);
  EXPECT_EQ(px(X1 + 10, Y1 + 10), FACE);
  button_freeze(0);
  EXPECT_EQ(button_data.table[0].status, 0);
  EXPECT_TRUE(region_is(X1, Y1, X2, Y2, BACK));
}

TEST_F(buttons_on, drag_off_while_frozen_is_drawn_up_at_the_resume) {
  define_button(X1, Y1, X2, Y2);
  mouse_at(IN_X, IN_Y);
  mouse_at(IN_X, IN_Y, 1);
  ASSERT_EQ(down_corner(), 0);
  button_freeze(1);
  mouse_at(300, 300, 1);
  EXPECT_EQ(down_corner(), 0);
  button_freeze(0);
  EXPECT_EQ(down_corner(), FACE);
  EXPECT_EQ(pointer_position(), std::make_pair(300, 300)) << "not the hot button: pointer stays";
}

TEST_F(buttons_on, define_while_frozen_is_fatal) {
  button_freeze(1);
  EXPECT_EXIT(
      define_button(X1, Y1, X2, Y2), ::testing::ExitedWithCode(255),
      ::testing::Eq(std::string("\r\n\nTARVELIN: cannot define new buttons while frozen!\r\n\n")));
}

// The guard freezes the buttons and hides the pointer only while it is open,
// and nested guards release only at the outermost close.
TEST_F(buttons_on, drawing_guard_freezes_buttons_and_hides_the_pointer) {
  pc::mouse_regs show{};
  show.ax = 1;
  pc::mouse_driver(show);
  ASSERT_TRUE(pc::display_get_pointer().visible);
  ASSERT_TRUE(gstate.flags & GFLAG_BUTTONS);
  ASSERT_TRUE(gstate.mouse_active);

  _gguard_open();
  EXPECT_EQ(button_data.frozen.depth, -1);
  EXPECT_FALSE(pc::display_get_pointer().visible);
  gclearscreen();  // nests a guard of its own, and gmove one more
  EXPECT_EQ(button_data.frozen.depth, -1);
  EXPECT_FALSE(pc::display_get_pointer().visible);
  _gguard_close();
  EXPECT_EQ(button_data.frozen.depth, 0);
  EXPECT_TRUE(pc::display_get_pointer().visible);
}

// What the resume finds when the guard's close calls it: the pointer shown
// again before the release, and the face that fell due while frozen not yet
// drawn until the release draws it. The open freezes before it hides: the
// press that comes while the guard is open is only recorded.
struct hook_sight {
  int16_t suspend;
  bool pointer_visible;
  uint8_t corner;
};
std::vector<hook_sight> sights;
int16_t watching_freeze(int16_t suspend) {
  sights.push_back({suspend, pc::display_get_pointer().visible, down_corner()});
  return button_freeze(suspend);
}

TEST_F(buttons_on, guard_freezes_before_the_hide_and_shows_before_the_release_that_draws) {
  define_button(X1, Y1, X2, Y2);
  mouse_at(IN_X, IN_Y);
  ASSERT_TRUE(pc::display_get_pointer().visible);
  sights.clear();
  gstate.button_freeze_hook = watching_freeze;

  _gguard_open();
  EXPECT_EQ(button_data.frozen.depth, -1);
  mouse_at(IN_X, IN_Y, 1);  // pressed while frozen: drawn by the release
  EXPECT_EQ(down_corner(), FACE);
  EXPECT_FALSE(pc::display_get_pointer().visible);
  _gguard_close();

  ASSERT_GE(sights.size(), 1u) << "the release must look at the table";
  EXPECT_EQ(sights[0].suspend, 0);
  EXPECT_TRUE(sights[0].pointer_visible) << "the show comes before the release";
  EXPECT_EQ(sights[0].corner, FACE) << "nothing drawn before the release";
  EXPECT_EQ(down_corner(), 0) << "the release drew the press";
  EXPECT_TRUE(pc::display_get_pointer().visible);
}

// The release draws whatever fell due while frozen in any record, the last
// slot of the table too: a press, a release, an inversion and a removal.
TEST_F(fresh_system, release_draws_what_fell_due_in_the_last_slot) {
  constexpr int TOP = 400, BOTTOM = 440;
  auto left_of = [](int i) { return 10 + 60 * i; };
  struct due_case {
    const char* name;
    bool held_before;                       // the mouse button down on it before the freeze
    std::function<void(int16_t, int)> due;  // what happens while frozen (handle, left)
    std::function<bool(int)> drawn;         // the screen shows it (left)
  };
  const due_case cases[] = {
      {"pressed", false, [](int16_t, int x) { mouse_at(x + 20, TOP + 20, 1); },
       [](int x) { return px(x + 2, TOP + 2) == 0; }},
      {"released", true, [](int16_t, int x) { mouse_at(x + 20, TOP + 20, 0); },
       [](int x) { return px(x + 2, TOP + 2) == FACE; }},
      {"inverted", false, [](int16_t h, int) { button_invert(h, 6, 0); },
       [](int x) { return px(x + 20, TOP + 10) == (FACE ^ 6); }},
      {"removed", false, [](int16_t h, int) { button_remove(h, 0); },
       [](int x) { return region_is(x, TOP, x + 50, BOTTOM, BACK); }},
  };
  for (const due_case& c : cases) {
    SCOPED_TRACE(c.name);
    start_buttons();
    int16_t handle = 0;
    for (int i = 0; i < button_data.count; ++i)
      handle = define_button(left_of(i), TOP, left_of(i) + 50, BOTTOM);
    const int x = left_of(button_data.count - 1);
    mouse_at(x + 20, TOP + 20, c.held_before ? 1 : 0);
    drain_queue();
    button_freeze(1);
    c.due(handle, x);
    EXPECT_FALSE(c.drawn(x)) << "drawn while frozen";
    button_freeze(0);
    EXPECT_TRUE(c.drawn(x)) << "not drawn by the release";
  }
}

TEST_F(graphics_on, guard_leaves_buttons_and_pointer_alone_when_not_in_use) {
  pc::mouse_regs show{};
  show.ax = 1;
  pc::mouse_driver(show);
  _gguard_open();
  EXPECT_EQ(button_data.frozen.depth, 0);
  EXPECT_TRUE(pc::display_get_pointer().visible);
  _gguard_close();
  EXPECT_EQ(button_data.frozen.depth, 0);
  EXPECT_TRUE(pc::display_get_pointer().visible);
}

}  // namespace
