// SPDX-License-Identifier: GPL-2.0-or-later
// Safe points: input, scheduled actions and time on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/headless.h>
#include <tarvelin/interrupts.h>
#include <tarvelin/mouse_driver.h>
#include <tarvelin/pc_timer.h>
#include <tarvelin/runtime.h>
#include <tarvelin/time_source.h>
#include "display_internal.h"
#include "pc_internal.h"
#include "support/test_support.h"

namespace {

struct driver_event {
  uint16_t ax, bx, cx, dx;
};
std::vector<driver_event> seen;
std::vector<uint64_t> action_times;

void record_event(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  seen.push_back({ax, bx, cx, dx});
  // While one event is delivered, function 3 answers as of that event.
  pc::mouse_regs r{};
  r.ax = 3;
  pc::mouse_driver(r);
  EXPECT_EQ(r.bx, bx);
  EXPECT_EQ(r.cx, cx);
}

void install_recorder() {
  seen.clear();
  pc::mouse_regs r{};
  r.ax = 0;
  pc::mouse_driver(r);
  r = {};
  r.ax = 0x14;
  r.cx = 0x7F;
  r.routine = record_event;
  pc::mouse_driver(r);
}

void note_time(void*) { action_times.push_back(pc::time_now_ns()); }

using event_time = fresh_system;

TEST_F(event_time, mouse_events_become_driver_events_at_safe_points) {
  install_recorder();
  pc::headless_post_mouse(100, 50, 0);
  pc::headless_post_mouse(100, 50, 1);
  pc::headless_post_mouse(120, 50, 0);
  EXPECT_TRUE(seen.empty());  // nothing is delivered outside a safe point
  pc::safe_point();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].ax, 1);      // moved
  EXPECT_EQ(seen[1].ax, 2);      // left down
  EXPECT_EQ(seen[2].ax, 1 | 4);  // moved and left up
  EXPECT_EQ(seen[2].cx, 120);
}

TEST_F(event_time, disabled_interrupts_hold_delivery_back) {
  install_recorder();
  pc::headless_post_mouse(10, 10, 0);
  const uint16_t saved = pc::interrupts_save_disable();
  pc::safe_point();
  EXPECT_TRUE(seen.empty());
  pc::interrupts_restore(saved);
  pc::safe_point();
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(event_time, delay_walks_through_scheduled_items_in_time_order) {
  install_recorder();
  action_times.clear();
  pc::headless_at(3015000000u, note_time, nullptr);
  pc::headless_at_mouse(3010000000u, 5, 5, 0);
  pc::headless_at(3010000000u, note_time, nullptr);
  pc::time_advance_to(3000000000u);
  pc::rt_delay_ms(100);
  EXPECT_EQ(pc::time_now_ns(), 3100000000u);
  ASSERT_EQ(action_times.size(), 2u);
  EXPECT_EQ(action_times[0], 3010000000u);
  EXPECT_EQ(action_times[1], 3015000000u);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(event_time, range_clamps_the_reported_position) {
  install_recorder();
  pc::mouse_regs r{};
  r.ax = 7;
  r.cx = 10;
  r.dx = 20;
  pc::mouse_driver(r);
  pc::headless_post_mouse(500, 30, 0);
  pc::safe_point();
  r = {};
  r.ax = 3;
  pc::mouse_driver(r);
  EXPECT_EQ(r.cx, 20);
  EXPECT_EQ(r.dx, 30);
}

TEST_F(event_time, hide_and_show_are_counted) {
  pc::mouse_regs r{};
  r.ax = 0;
  pc::mouse_driver(r);
  auto visible = [] { return pc::display_get_pointer().visible; };
  r.ax = 1;
  pc::mouse_driver(r);
  EXPECT_TRUE(visible());
  r.ax = 1;
  pc::mouse_driver(r);  // an extra show never goes beyond visible
  r.ax = 2;
  pc::mouse_driver(r);
  EXPECT_FALSE(visible());
  r.ax = 2;
  pc::mouse_driver(r);
  r.ax = 1;
  pc::mouse_driver(r);
  EXPECT_FALSE(visible());
  r.ax = 1;
  pc::mouse_driver(r);
  EXPECT_TRUE(visible());
}

TEST_F(event_time, key_test_answers_at_once_at_the_cost_of_a_bios_call) {
  EXPECT_FALSE(pc::rt_kbhit());
  EXPECT_EQ(pc::time_now_ns(), pc::RT_BIOS_KEY_CALL_NS);
  pc::headless_at_key(pc::time_now_ns() + pc::RT_BIOS_KEY_CALL_NS / 2, 27);
  EXPECT_TRUE(pc::rt_kbhit());  // a key typed during the call is seen at its end
  EXPECT_EQ(pc::time_now_ns(), 2 * pc::RT_BIOS_KEY_CALL_NS);
  EXPECT_EQ(pc::rt_getch(), 27);
  EXPECT_FALSE(pc::rt_kbhit());
}

TEST_F(event_time, getch_waits_for_a_scheduled_key) {
  pc::headless_at_key(2500000000u, 13);
  EXPECT_EQ(pc::rt_getch(), 13);
  EXPECT_EQ(pc::time_now_ns(), 2500000000u);
}

TEST_F(event_time, ctrl_break_reaches_the_handler_at_a_safe_point) {
  EXPECT_EXIT(
      {
        pc::rt_set_ctrlbreak([] {
          pc::bios_teletype('B', 15);
          pc::rt_exit(255);
        });
        pc::headless_post_ctrl_break();
        pc::safe_point();
        pc::rt_exit(0);
      },
      ::testing::ExitedWithCode(255), ::testing::Eq(std::string("B")));
}

TEST_F(event_time, window_close_ends_the_program_with_status_zero) {
  EXPECT_EXIT(
      {
        pc::headless_post_quit();
        pc::rt_delay_ms(10);
        pc::rt_exit(9);
      },
      ::testing::ExitedWithCode(0), ::testing::Eq(std::string()));
}

TEST_F(event_time, exit_handlers_run_in_reverse_order) {
  EXPECT_EXIT(
      {
        pc::rt_atexit([] { pc::bios_teletype('1', 15); });
        pc::rt_atexit([] { pc::bios_teletype('2', 15); });
        pc::rt_exit(7);
      },
      ::testing::ExitedWithCode(7), ::testing::Eq(std::string("21")));
}

}  // namespace

namespace {

// What a polling loop does between two key tests.
void nothing_else() {}
void ask_mouse_state() {
  pc::mouse_regs r{};
  r.ax = 3;
  pc::mouse_driver(r);
}
void read_counter() {
  pc::port_out(0x43, 0x00);
  pc::port_in(0x40);
  pc::port_in(0x40);
}
void read_tick_word() { pc::bios_tick_word(); }
void draw() { pc::display_mark(10, 10, 12, 12); }
void pause_100ms() { pc::rt_delay_ms(100); }

struct idle_case {
  const char* name;
  void (*between)();
  int empty_key_tests;  // before the key at 7 s is seen; -1: not seen in 1000 passes
  uint32_t waits;       // waits that let time pass (the virtual clock's steps)
};

// A loop that only polls is waiting for input and is put to sleep; one that
// reads the timer or draws is working, and one with a pause is paced by it.
TEST_F(event_time, polls_that_find_nothing_block_until_the_next_input) {
  const idle_case cases[] = {
      {"key test alone", nothing_else, pc::PLATFORM_IDLE_POLLS - 1, 1},
      // The first mouse state is news; after it the polls count alike.
      {"key test and mouse state", ask_mouse_state, 1 + pc::PLATFORM_IDLE_POLLS / 2, 1},
      {"key test and counter read", read_counter, -1, 0},
      {"key test and the BIOS tick word", read_tick_word, -1, 0},
      {"key test and drawing", draw, -1, 0},
      // The key arrives during the 70th pause and wakes it once more.
      {"key test and a pause", pause_100ms, 70, 71},
  };
  for (const idle_case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_everything();
    char why[64];
    ASSERT_TRUE(pc::display_open(pc::adapter_screen(), why, sizeof why));
    pc::display_present_if_due();  // the first present, so that drawing alone is due later
    pc::headless_at_key(7 * 1000000000ull, 13);
    const uint32_t waits_before = pc::headless_wait_count();
    int empty = 0;
    while (!pc::rt_kbhit() && empty < 1000) {
      ++empty;
      c.between();
      // Drawing is presented a refresh later; that wait is the display's, not idling.
      if (c.between == draw) pc::display_present_if_due();
    }
    if (c.empty_key_tests < 0) {
      EXPECT_EQ(empty, 1000);
      EXPECT_LT(pc::time_now_ns(), 20000000u);
    } else {
      EXPECT_EQ(empty, c.empty_key_tests);
      EXPECT_GE(pc::time_now_ns(), 7 * 1000000000ull);
      EXPECT_LT(pc::time_now_ns(), 7 * 1000000000ull + 1000000u);
    }
    if (c.between != draw) {
      EXPECT_EQ(pc::headless_wait_count() - waits_before, c.waits);
    }
    pc::display_reset();
  }
}

// With nothing scheduled no input can ever come on the virtual clock: the
// poll returns, and only the key tests' own time passes.
TEST_F(event_time, polls_with_nothing_scheduled_return_at_once) {
  for (int i = 0; i < 3 * pc::PLATFORM_IDLE_POLLS; ++i) EXPECT_FALSE(pc::rt_kbhit());
  EXPECT_EQ(pc::time_now_ns(), 3 * pc::PLATFORM_IDLE_POLLS * pc::RT_BIOS_KEY_CALL_NS);
  EXPECT_EQ(pc::headless_wait_count(), 0u);
}

// Screenshots and presents scheduled meanwhile run at their moment inside the
// wait and do not end it: the loop polls exactly as often as without them.
TEST_F(event_time, observers_run_inside_an_idle_wait_without_ending_it) {
  action_times.clear();
  for (uint64_t ms = 1; ms <= 1000; ++ms) pc::headless_at(ms * 1000000u, note_time, nullptr);
  pc::headless_at_key(2000000000u, 13);
  int empty = 0;
  while (!pc::rt_kbhit()) ++empty;
  EXPECT_EQ(empty, pc::PLATFORM_IDLE_POLLS - 1);
  EXPECT_EQ(pc::time_now_ns(), 2000000000u);
  ASSERT_EQ(action_times.size(), 1000u);
  for (size_t i = 0; i < action_times.size(); ++i)
    ASSERT_EQ(action_times[i], (i + 1) * 1000000u) << "screenshot " << i;
}

// A scheduled screenshot that falls inside a port access or a BIOS call runs
// at its end, before anything else can be drawn.
TEST_F(event_time, observers_passed_by_a_busy_moment_run_before_the_next_drawing) {
  action_times.clear();
  pc::headless_at(pc::RT_BIOS_KEY_CALL_NS / 2, note_time, nullptr);
  pc::headless_at(pc::RT_BIOS_KEY_CALL_NS + 1, note_time, nullptr);
  pc::rt_kbhit();
  ASSERT_EQ(action_times.size(), 1u);
  EXPECT_EQ(action_times[0], pc::RT_BIOS_KEY_CALL_NS);
  pc::port_out(0x43, 0x00);  // to the end of the next count
  EXPECT_EQ(action_times.size(), 2u);
}

}  // namespace
