// Safe points: input, scheduled actions and time on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless.h"
#include "platform/interrupts.h"
#include "platform/mouse_driver.h"
#include "platform/runtime.h"
#include "platform/time_source.h"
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

TEST_F(event_time, key_test_that_finds_nothing_waits_briefly) {
  EXPECT_FALSE(pc::rt_kbhit());
  EXPECT_EQ(pc::time_now_ns(), uint64_t(pc::RT_KBHIT_WAIT_MS) * 1000000u);
  pc::headless_at_key(pc::time_now_ns() + 1000000u, 27);
  EXPECT_TRUE(pc::rt_kbhit());  // the key ends the wait at once
  EXPECT_EQ(pc::time_now_ns(), uint64_t(pc::RT_KBHIT_WAIT_MS + 1) * 1000000u);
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
