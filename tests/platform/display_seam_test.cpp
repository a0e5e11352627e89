// SPDX-License-Identifier: GPL-2.0-or-later
// What the platform asks of its display backend: when the backend's next
// scheduled item falls due, and whether a termination request closes it.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <string>

#include "platform/display.h"
#include "platform/headless.h"
#include "platform/interrupts.h"
#include "platform/runtime.h"
#include "platform/time_source.h"
#include "support/test_support.h"

namespace {

constexpr uint64_t MS = 1000000;

// A backend that holds nothing but what the test says it has scheduled.
uint64_t scripted_next = UINT64_MAX;
uint64_t waited_until = 0;

bool open_always(char*, size_t) { return true; }
void close_nothing() {}
void present_nothing(const uint8_t*, const pc::display_rect*, int, const pc::display_pointer*) {}
bool no_input(pc::input_event*) { return false; }
void wait_scripted(uint64_t deadline_ns) {
  waited_until = deadline_ns;
  pc::time_sleep_until(deadline_ns);
}
uint64_t next_scripted() { return scripted_next; }

constexpr pc::display_backend scripted = {
    .name = "scripted",
    .open = open_always,
    .close = close_nothing,
    .present = present_nothing,
    .next_input = no_input,
    .wait_until = wait_scripted,
    .warp = nullptr,
    .next_scheduled_ns = next_scripted,
    .terminate_closes = false,
    .run_due_actions = nullptr,
    .offer_setting = nullptr,
    .focus_edges = nullptr,
};

pc::display_backend with_terminate(pc::display_backend backend) {
  backend.terminate_closes = true;
  return backend;
}
const pc::display_backend scripted_window = with_terminate(scripted);

pc::display_backend without_schedule(pc::display_backend backend) {
  backend.next_scheduled_ns = nullptr;
  return backend;
}
const pc::display_backend unscheduled = without_schedule(scripted);

class display_seam : public fresh_system {
 protected:
  void SetUp() override {
    fresh_system::SetUp();
    scripted_next = UINT64_MAX;
    waited_until = 0;
  }
  void TearDown() override { pc::platform_use_headless_display(); }
};

TEST_F(display_seam, the_next_due_time_is_the_backends_own_schedule) {
  struct due_case {
    const char* what;
    const pc::display_backend* backend;
    uint64_t scripted;  // what the scripted backend reports
    uint64_t expected;
  } cases[] = {
      {"scheduled at 250 ms", &scripted, 250 * MS, 250 * MS},
      {"nothing scheduled", &scripted, UINT64_MAX, UINT64_MAX},
      {"no schedule at all", &unscheduled, 250 * MS, UINT64_MAX},
  };
  for (const due_case& c : cases) {
    pc::display_use(c.backend);
    scripted_next = c.scripted;
    EXPECT_EQ(pc::display_next_scheduled_ns(), c.expected) << c.what;
    EXPECT_EQ(pc::platform_next_due_ns(), c.expected) << c.what;
  }
}

TEST_F(display_seam, the_headless_display_reports_its_time_line) {
  pc::headless_at_key(700 * MS, 13);
  pc::headless_at_mouse(300 * MS, 5, 5, 0);
  EXPECT_EQ(pc::display_next_scheduled_ns(), 300 * MS);
  EXPECT_EQ(pc::platform_next_due_ns(), 300 * MS);
}

TEST_F(display_seam, a_wait_ends_at_the_backends_next_item_open_or_closed) {
  pc::display_use(&scripted);
  scripted_next = 40 * MS;
  pc::platform_block_until(1000 * MS);  // closed: the time source sleeps
  EXPECT_EQ(pc::time_now_ns(), 40 * MS);
  EXPECT_EQ(waited_until, 0u);

  char why[32];
  ASSERT_TRUE(pc::display_open(why, sizeof why));
  pc::display_present_if_due();  // the first present is due at once
  scripted_next = 90 * MS;
  pc::platform_block_until(1000 * MS);  // open: the backend waits
  EXPECT_EQ(waited_until, 90 * MS);
  EXPECT_EQ(pc::time_now_ns(), 90 * MS);
}

TEST_F(display_seam, sigterm_closes_a_display_that_asks_for_it_through_the_exit_handlers) {
  EXPECT_EXIT(
      {
        pc::display_use(&scripted_window);
        char why[32];
        pc::display_open(why, sizeof why);
        pc::display_present_if_due();
        pc::rt_atexit([] { pc::bios_teletype('H', 15); });
        raise(SIGTERM);
        // The request waits for the safe point; a wait meanwhile ends at once.
        pc::bios_teletype('W', 15);
        pc::platform_block_until(5000 * MS);
        if (pc::time_now_ns() != 0) pc::rt_exit(8);
        pc::safe_point();
        pc::rt_exit(9);
      },
      ::testing::ExitedWithCode(0), ::testing::Eq(std::string("WH")));
}

TEST_F(display_seam, sigterm_caught_before_the_display_closes_is_still_served) {
  EXPECT_EXIT(
      {
        pc::display_use(&scripted_window);
        char why[32];
        pc::display_open(why, sizeof why);
        raise(SIGTERM);
        pc::display_close();
        pc::rt_delay_ms(10);
        pc::rt_exit(9);
      },
      ::testing::ExitedWithCode(0), ::testing::Eq(std::string()));
}

TEST_F(display_seam, sigterm_keeps_its_default_where_no_open_display_asks_for_it) {
  struct default_case {
    const char* what;
    const pc::display_backend* backend;
    bool close_first;
  } cases[] = {
      {"the headless display", &pc::display_headless, false},
      {"a window display closed again", &scripted_window, true},
  };
  for (const default_case& c : cases) {
    EXPECT_EXIT(
        {
          pc::display_use(c.backend);
          char why[32];
          pc::display_open(why, sizeof why);
          if (c.close_first) pc::display_close();
          raise(SIGTERM);
          pc::safe_point();
          pc::rt_exit(9);
        },
        ::testing::KilledBySignal(SIGTERM), ::testing::Eq(std::string()))
        << c.what;
  }
}

TEST_F(display_seam, sigterm_ignored_at_start_stays_ignored) {
  EXPECT_EXIT(
      {
        signal(SIGTERM, SIG_IGN);
        pc::display_use(&scripted_window);
        char why[32];
        pc::display_open(why, sizeof why);
        raise(SIGTERM);
        pc::safe_point();
        pc::display_close();
        struct sigaction after {};
        sigaction(SIGTERM, nullptr, &after);
        pc::rt_exit(after.sa_handler == SIG_IGN ? 7 : 8);
      },
      ::testing::ExitedWithCode(7), ::testing::Eq(std::string()));
}

}  // namespace
