// SPDX-License-Identifier: GPL-2.0-or-later
// The toolkit's event handler: tracking of the mouse buttons, the two slots,
// the resynchronisation after nested or lost reports, and the way back to the
// driver's own routine at exit and on Ctrl-Break.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarvelin/display.h>
#include <tarvelin/graphics.h>
#include <tarvelin/headless.h>
#include <tarvelin/interrupts.h>
#include <tarvelin/mouse_driver.h>
#include <tarvelin/runtime.h>
#include "mouse_internal.h"
#include "support/test_support.h"

namespace {

struct call {
  int slot;
  int16_t event, state, x, y;
  bool operator==(const call&) const = default;
};

void PrintTo(const call& c, std::ostream* os) {
  *os << "slot " << c.slot << " (" << c.event << ", " << c.state << ", " << c.x << ", " << c.y
      << ")";
}

std::vector<call> calls;
void (*during_slot1)() = nullptr;  // runs inside the first slot 1 call

void slot1(int16_t event, int16_t state, int16_t x, int16_t y) {
  calls.push_back({1, event, state, x, y});
  if (during_slot1 != nullptr) {
    void (*once)() = during_slot1;
    during_slot1 = nullptr;
    once();
  }
}

void slot0(int16_t event, int16_t state, int16_t x, int16_t y) {
  calls.push_back({0, event, state, x, y});
}

std::vector<call> previous_calls;
void previous_routine(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  previous_calls.push_back({-1, int16_t(ax), int16_t(bx), int16_t(cx), int16_t(dx)});
}

pc::mouse_event_routine driver_routine(int16_t* mask = nullptr) {
  pc::mouse_regs regs = {0x14, 0, 0, 0, nullptr, nullptr};
  pc::mouse_driver(regs);
  pc::mouse_event_routine current = regs.routine;
  uint16_t current_mask = regs.cx;
  regs = {0x14, 0, current_mask, 0, nullptr, current};
  pc::mouse_driver(regs);
  if (mask != nullptr) *mask = int16_t(current_mask);
  return current;
}

void give_driver(pc::mouse_event_routine routine, uint16_t mask) {
  pc::mouse_regs regs = {0x14, 0, mask, 0, nullptr, routine};
  pc::mouse_driver(regs);
}

class mouse_events : public graphics_on {
 protected:
  void SetUp() override {
    graphics_on::SetUp();
    calls.clear();
    previous_calls.clear();
    during_slot1 = nullptr;
    gviewport(0, 0, 639, 479);
    mouse_init();  // pointer at (319, 239), no button held
  }
};

void post(int16_t x, int16_t y, uint8_t buttons) {
  pc::headless_post_mouse(x, y, buttons);
  pc::safe_point();
}

TEST_F(mouse_events, a_click_arrives_as_press_then_release) {
  mouse_defevent(1, MOUSE_EV_ALL, slot1);
  post(319, 239, 1);
  post(319, 239, 0);
  EXPECT_THAT(calls, testing::ElementsAre(call{1, MOUSE_EV_PRESS_LEFT, 1, 319, 239},
                                          call{1, MOUSE_EV_RELEASE_LEFT, 0, 319, 239}));
  EXPECT_EQ(mouse_handler.tracked, 0);
  EXPECT_EQ(mouse_handler.nesting, 0);
}

TEST_F(mouse_events, a_move_reported_with_the_press_stays_one_event) {
  mouse_defevent(1, MOUSE_EV_ALL, slot1);
  post(330, 240, 1);
  EXPECT_THAT(calls,
              testing::ElementsAre(call{1, MOUSE_EV_MOVED | MOUSE_EV_PRESS_LEFT, 1, 330, 240}));
  EXPECT_EQ(mouse_handler.tracked, 1);
}

TEST_F(mouse_events, slot0_gets_its_masked_events_after_slot1) {
  mouse_defevent(1, MOUSE_EV_ALL, slot1);
  // Slot 0 for the left button only.
  mouse_defevent(0, MOUSE_EV_PRESS_LEFT | MOUSE_EV_RELEASE_LEFT, slot0);
  post(330, 240, 1);  // a move with the press
  post(331, 240, 1);  // a bare move: not for slot 0
  EXPECT_THAT(calls,
              testing::ElementsAre(call{1, MOUSE_EV_MOVED | MOUSE_EV_PRESS_LEFT, 1, 330, 240},
                                   call{0, MOUSE_EV_PRESS_LEFT, 1, 330, 240},
                                   call{1, MOUSE_EV_MOVED, 1, 331, 240}));
}

// A bare move whose button state disagrees with what the handler has seen:
// the release is reported first, then the resynchronisation puts it right.
struct mismatch_case {
  const char* name;
  uint8_t driver_buttons;  // as the driver has them
  int16_t tracked;         // as the handler has them
  int16_t state;           // reported with the move
  std::vector<int16_t> events;
  int16_t tracked_after;
};

TEST_F(mouse_events, a_move_with_unseen_button_changes_is_resynchronised) {
  const mismatch_case cases[] = {
      {"left held, tracked up", 1, 0, 1, {MOUSE_EV_RELEASE_LEFT, MOUSE_EV_PRESS_LEFT}, 1},
      {"left up, tracked down", 0, 1, 0, {MOUSE_EV_RELEASE_LEFT, MOUSE_EV_RELEASE_LEFT}, 0},
      {"right held, tracked up", 2, 0, 2, {MOUSE_EV_RELEASE_RIGHT, MOUSE_EV_PRESS_RIGHT}, 2},
      {"middle up, tracked down", 0, 4, 0, {MOUSE_EV_RELEASE_MIDDLE, MOUSE_EV_RELEASE_MIDDLE}, 0},
      // Two buttons differ: the move stays a move, each button is then reported.
      {"left and right held",
       3,
       0,
       3,
       {MOUSE_EV_MOVED, MOUSE_EV_MOVED | MOUSE_EV_PRESS_LEFT | MOUSE_EV_PRESS_RIGHT},
       3},
  };
  for (const mismatch_case& c : cases) {
    SCOPED_TRACE(c.name);
    give_driver(nullptr, 0);  // let the driver take the state unseen
    pc::mouse_driver_deliver(100, 100, c.driver_buttons);
    mouse_defevent(1, MOUSE_EV_ALL, slot1);
    mouse_handler.tracked = c.tracked;
    calls.clear();
    mouse_event_handler(MOUSE_EV_MOVED, uint16_t(c.state), 101, 100);
    std::vector<int16_t> events;
    for (const call& k : calls) {
      events.push_back(k.event);
      EXPECT_EQ(k.state, c.state);
      EXPECT_EQ(k.x, 101);
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(mouse_handler.tracked, c.tracked_after);
  }
}

TEST_F(mouse_events, a_nested_press_is_reported_by_the_outer_call) {
  mouse_defevent(1, MOUSE_EV_ALL, slot1);
  during_slot1 = [] {
    pc::mouse_driver_deliver(319, 239, 1 | 2);  // the right button goes down meanwhile
    EXPECT_EQ(calls.size(), 1u) << "the nested call must not dispatch";
  };
  post(319, 239, 1);
  EXPECT_THAT(calls, testing::ElementsAre(call{1, MOUSE_EV_PRESS_LEFT, 1, 319, 239},
                                          call{1, MOUSE_EV_PRESS_RIGHT, 3, 319, 239}));
  EXPECT_EQ(mouse_handler.tracked, 3);
  EXPECT_EQ(mouse_handler.nesting, 0);
}

TEST_F(mouse_events, a_later_defevent_keeps_the_routine_before_the_toolkit) {
  give_driver(previous_routine, 0x1F);
  mouse_defevent(1, MOUSE_EV_ALL, slot1);
  mouse_defevent(1, MOUSE_EV_ALL, slot1);  // a second button_init
  mouse_defevent(5, MOUSE_EV_ALL, slot0);  // no such slot: installs only
  int16_t mask = 0;
  EXPECT_EQ(driver_routine(&mask), mouse_event_handler);
  EXPECT_EQ(mask, MOUSE_EV_ALL);
  EXPECT_EQ(mouse_handler.slots[0].routine, nullptr);

  mouse_restore_handler();
  EXPECT_EQ(driver_routine(&mask), previous_routine);
  EXPECT_EQ(mask, 0x1F);
  post(319, 239, 1);
  EXPECT_THAT(previous_calls, testing::ElementsAre(call{-1, MOUSE_EV_PRESS_LEFT, 1, 319, 239}));
  EXPECT_TRUE(calls.empty());
}

// Exit handlers run in reverse order of registration; these two stand on
// either side of the toolkit's and write what they find.
void check_before_driver_reset() {
  bool restored = driver_routine() == previous_routine && gstate.mouse_active == 1;
  _gmessage(restored ? "[routine restored]" : "[routine NOT restored first]");
}

void check_at_the_end() {
  bool reset =
      gstate.mouse_active == 0 && !pc::display_get_pointer().visible && driver_routine() == nullptr;
  _gmessage(reset ? "[driver reset]" : "[driver NOT reset]");
  _gmessage(pc::bios_get_video_mode() == 0x03 ? "[text mode]" : "[graphics mode]");
}

constexpr char CTRLBREAK_MESSAGE[] =
    "\r\n\nTARVELIN: Ctrl-Break pressed!!!\r\nThe mouse handler that was installed by "
    "mouse_defevent() has been removed.\r\n\n";

TEST(mouse_ctrlbreak, ends_with_its_message_after_giving_the_driver_back) {
  auto run = [] {
    start_graphics();
    pc::rt_atexit(check_at_the_end);
    gviewport(0, 0, 639, 479);
    mouse_init();
    pc::rt_atexit(check_before_driver_reset);
    give_driver(previous_routine, 0x1F);
    mouse_defevent(1, MOUSE_EV_ALL, slot1);
    pc::headless_post_ctrl_break();
    pc::safe_point();
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(255),
              testing::Eq(std::string(CTRLBREAK_MESSAGE) +
                          "[routine restored][driver reset][graphics mode]"));
}

}  // namespace
