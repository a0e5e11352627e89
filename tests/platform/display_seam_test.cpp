// SPDX-License-Identifier: GPL-2.0-or-later
// What the platform asks of its display backend and host: the time line of a
// scripted run stays the event-time layer's under any display, the page's
// hooks go to the host, and a termination request closes a person's display.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <string>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/headless.h>
#include <tarvelin/interrupts.h>
#include <tarvelin/runtime.h>
#include <tarvelin/time_source.h>
#include "pc_internal.h"
#include "support/test_support.h"

namespace {

// Runs the platform against a scripted display backend and recording hosts, and checks which of
// them is asked for what. Tests schedule keys, mouse moves and actions on the virtual time line,
// let time pass by waiting or being busy, and then deliver at a safe point; typed() reads back the
// keys that arrived. The backend and host functions are plain function pointers, so they report
// through file-level variables that SetUp clears. The SIGTERM tests run in child processes, as
// they end the program. Times are in nanoseconds, and MS is one millisecond.
constexpr uint64_t MS = 1000000;

// A backend with input of its own, which records how long it was asked to wait.
uint64_t waited_until = 0;
uint8_t own_keys[4] = {};
int own_key_count = 0;

bool open_always(char*, size_t) { return true; }
void close_nothing() {}
void present_nothing(const uint8_t*, const pc::display_rect*, int, const pc::display_pointer*) {}
// Keys are taken from the end of own_keys, so several would come out in reverse order. Returning
// false tells the platform that no input is left.
bool own_input(pc::input_event* event) {
  if (own_key_count == 0) return false;
  *event = pc::input_event{pc::input_kind::key, 0, own_keys[--own_key_count], 0, 0};
  return true;
}
// Recording alone would not do: the sleep is what moves the clock to the deadline, and the tests
// check both.
void wait_scripted(uint64_t deadline_ns) {
  waited_until = deadline_ns;
  pc::time_sleep_until(deadline_ns);
}

constexpr pc::display_backend scripted = {
    .name = "scripted",
    .open = open_always,
    .close = close_nothing,
    .present = present_nothing,
    .next_input = own_input,
    .wait_until = wait_scripted,
    .warp = nullptr,
    .terminate_closes = false,
};

// Works on a copy taken by value, so scripted keeps its false flag and the two backends differ in
// nothing else.
pc::display_backend with_terminate(pc::display_backend backend) {
  backend.terminate_closes = true;
  return backend;
}
const pc::display_backend scripted_window = with_terminate(scripted);

// A host that keeps what it was told.
std::string host_words;
std::string host_edges;
void keep_words(const char* words) { host_words = words; }
// A call with both arguments false gives "--", so an empty string can mean that the hook was not
// called.
void keep_edges(bool at_first, bool at_last) {
  host_edges = std::string(at_first ? "first" : "-") + (at_last ? "last" : "-");
}
constexpr pc::display_host keeping_host = {.offer_setting = keep_words, .focus_edges = keep_edges};
constexpr pc::display_host words_only_host = {.offer_setting = keep_words, .focus_edges = nullptr};

// The byte is read when the action runs, not when it is scheduled, so the variable behind the
// pointer must live until then. The tests use static ones.
void note_key(void* key) { pc::rt_key_push(*static_cast<uint8_t*>(key)); }

// Each key test costs a little virtual time and may let in a key that falls due meanwhile. Keys
// that must stay out need to be scheduled well after the current time.
std::string typed() {
  std::string keys;
  while (pc::rt_kbhit()) keys += char(pc::rt_getch());
  return keys;
}

class display_seam : public fresh_system {
 protected:
  // The base class goes first; the variables here belong to this file and have to be cleared
  // separately. Zero in waited_until stands for a backend that was not asked to wait.
  void SetUp() override {
    fresh_system::SetUp();
    waited_until = 0;
    own_key_count = 0;
    host_words.clear();
    host_edges.clear();
  }
  void TearDown() override { pc::platform_use_headless_display(); }
};

TEST_F(display_seam, the_next_due_time_is_the_time_lines_under_any_display) {
  const pc::display_backend* backends[] = {&pc::display_headless, &scripted};
  for (const pc::display_backend* backend : backends) {
    // The first pass leaves three items scheduled; the second has to start from an empty time line
    // to find UINT64_MAX, which means nothing is due.
    pc::interrupts_reset();
    pc::display_use(backend);
    EXPECT_EQ(pc::platform_next_due_ns(), UINT64_MAX) << backend->name;
    // Scheduled out of order on purpose: the answer must be the earliest time, 300 ms, not the
    // item entered first.
    pc::headless_at_key(700 * MS, 13);
    pc::headless_at_mouse(300 * MS, 5, 5, 0);
    static uint8_t key = 'q';
    pc::headless_at(500 * MS, note_key, &key);
    EXPECT_EQ(pc::headless_next_scheduled_ns(), 300 * MS) << backend->name;
    EXPECT_EQ(pc::platform_next_due_ns(), 300 * MS) << backend->name;
  }
}

TEST_F(display_seam, a_wait_ends_at_the_time_lines_next_item_open_or_closed) {
  pc::display_use(&scripted);
  pc::headless_at_key(40 * MS, 'a');
  pc::platform_block_until(1000 * MS);  // closed: the time source sleeps
  EXPECT_EQ(pc::time_now_ns(), 40 * MS);
  EXPECT_EQ(waited_until, 0u);
  // Delivers the key at 40 ms, so that the next wait is measured against the one at 90 ms.
  pc::safe_point();

  char why[32];
  ASSERT_TRUE(pc::display_open(pc::adapter_screen(), why, sizeof why));
  pc::display_present_if_due();  // the first present is due at once
  pc::headless_at_key(90 * MS, 'b');
  pc::platform_block_until(1000 * MS);  // open: the backend waits
  EXPECT_EQ(waited_until, 90 * MS);
  EXPECT_EQ(pc::time_now_ns(), 90 * MS);
  pc::safe_point();
  EXPECT_EQ(typed(), "ab");
}

TEST_F(display_seam, scripted_input_and_actions_come_in_time_order_before_the_displays_input) {
  pc::display_use(&scripted);
  char why[32];
  ASSERT_TRUE(pc::display_open(pc::adapter_screen(), why, sizeof why));
  own_keys[0] = 'z';
  own_key_count = 1;
  static uint8_t from_action = 'y';
  pc::headless_at_key(20 * MS, 'c');
  pc::headless_at(10 * MS, note_key, &from_action);
  pc::headless_at_key(10 * MS, 'x');  // same time: after the action scheduled before it
  pc::headless_at_key(30 * MS, 'w');  // not yet due
  pc::time_advance_to(25 * MS);
  pc::safe_point();
  // At 10 ms the action's y precedes x, as it was scheduled first; c follows from 20 ms. The
  // display's z was ready from the start but comes last, and w at 30 ms is still ahead of the
  // clock at 25 ms.
  EXPECT_EQ(typed(), "yxcz");
  EXPECT_EQ(pc::platform_next_scheduled_ns(), 30 * MS);
}

TEST_F(display_seam, a_busy_main_line_runs_the_actions_it_passes_but_no_input) {
  // A lambda without captures can become a plain function pointer, but it can then reach static
  // variables only. Being static, the string must also be emptied when the test is repeated.
  static std::string ran;
  ran.clear();
  const auto note = [](void* mark) { ran += *static_cast<const char*>(mark); };
  static const char first = '1', second = '2', late = '3';
  pc::display_use(&scripted);
  pc::headless_at(5 * MS, note, const_cast<char*>(&first));
  pc::headless_at(8 * MS, note, const_cast<char*>(&second));
  pc::headless_at_key(9 * MS, 'k');
  pc::headless_at(9 * MS, note, const_cast<char*>(&late));  // waits for the input before it
  // Passes 5, 8 and 9 ms. The key at 9 ms needs a safe point, and it holds back the action queued
  // behind it, though that is due as well.
  pc::platform_busy_until(10 * MS);
  EXPECT_EQ(ran, "12");
  EXPECT_EQ(pc::platform_next_scheduled_ns(), 9 * MS);  // the input, still undelivered
  pc::safe_point();
  EXPECT_EQ(ran, "123");
  EXPECT_EQ(typed(), "k");
}

TEST_F(display_seam, the_page_hooks_reach_the_host_only_while_the_display_is_open) {
  struct host_case {
    const char* what;
    const pc::display_host* host;
    bool open;
    const char* words;  // what the host keeps
    const char* edges;
  } cases[] = {
      {"a host with both hooks", &keeping_host, true, "b=2&n=3", "first-"},
      {"a host without the focus hook", &words_only_host, true, "b=2&n=3", ""},
      {"no host", nullptr, true, "", ""},
      {"a closed display", &keeping_host, false, "", ""},
  };
  for (const host_case& c : cases) {
    // Cleared for each case, so that an empty string shows the hooks stayed silent in this one.
    host_words.clear();
    host_edges.clear();
    pc::display_use(&scripted);
    pc::display_use_host(c.host);
    char why[32];
    if (c.open) {
      ASSERT_TRUE(pc::display_open(pc::adapter_screen(), why, sizeof why));
    }
    // Both calls are made in every case: with a missing hook, a missing host or a closed display
    // they must simply do nothing.
    pc::rt_offer_setting("b=2&n=3");
    pc::rt_focus_edges(true, false);
    pc::display_close();
    EXPECT_EQ(host_words, c.words) << c.what;
    EXPECT_EQ(host_edges, c.edges) << c.what;
  }
}

TEST_F(display_seam, the_headless_host_keeps_the_words_last_offered) {
  char why[32];
  pc::rt_offer_setting("before=opening");
  ASSERT_TRUE(pc::display_open(pc::adapter_screen(), why, sizeof why));
  pc::rt_offer_setting("a=1");
  pc::rt_offer_setting("a=2&b=3");
  pc::rt_focus_edges(true, true);  // the headless host has no focus to hand on
  // The later words replace the earlier ones whole; they are not merged.
  EXPECT_EQ(pc::headless_offered_setting(), "a=2&b=3");
  pc::display_use(&scripted);  // another display leaves the host as it was
  ASSERT_TRUE(pc::display_open(pc::adapter_screen(), why, sizeof why));
  pc::rt_offer_setting("c=4");
  EXPECT_EQ(pc::headless_offered_setting(), "c=4");
}

TEST_F(display_seam, sigterm_closes_a_display_that_asks_for_it_through_the_exit_handlers) {
  // The child's exit status and stderr are compared. W comes from the main line after the signal
  // and H from the exit handler, so "WH" shows that the signal itself ended nothing. Status 8
  // would mean that the wait let time pass, and 9 that the safe point ignored the request.
  EXPECT_EXIT(
      {
        pc::display_use(&scripted_window);
        char why[32];
        pc::bios_enter_graphics_mode(pc::adapter_screen(), why, sizeof why);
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
  // Mode 0x03 is text mode, and entering it closes the display. The request was caught before
  // that, so the delay must still end the program with 0; status 9 would mean it was lost.
  EXPECT_EXIT(
      {
        pc::display_use(&scripted_window);
        char why[32];
        pc::bios_enter_graphics_mode(pc::adapter_screen(), why, sizeof why);
        raise(SIGTERM);
        pc::bios_set_video_mode(0x03);
        pc::rt_delay_ms(10);
        pc::rt_exit(9);
      },
      ::testing::ExitedWithCode(0), ::testing::Eq(std::string()));
}

TEST_F(display_seam, sigterm_keeps_its_default_where_no_open_display_asks_for_it) {
  struct default_case {
    const char* what;
    const pc::display_backend* backend;
    // True returns to text mode before the signal, which checks that closing the display gives
    // SIGTERM its default action back.
    bool close_first;
  } cases[] = {
      {"the headless display", &pc::display_headless, false},
      {"a window display closed again", &scripted_window, true},
  };
  for (const default_case& c : cases) {
    // Death by the signal itself is expected, not a normal exit. Status 9 would show that a
    // handler had swallowed it.
    EXPECT_EXIT(
        {
          pc::display_use(c.backend);
          char why[32];
          pc::bios_enter_graphics_mode(pc::adapter_screen(), why, sizeof why);
          if (c.close_first) pc::bios_set_video_mode(0x03);
          raise(SIGTERM);
          pc::safe_point();
          pc::rt_exit(9);
        },
        ::testing::KilledBySignal(SIGTERM), ::testing::Eq(std::string()))
        << c.what;
  }
}

TEST_F(display_seam, sigterm_ignored_at_start_stays_ignored) {
  // The signal is ignored before the display opens, as a parent process may arrange it. Status 7
  // needs both: the program outlives the signal and the safe point, and the setting is still
  // SIG_IGN after the display has closed. Status 8 means it was changed.
  EXPECT_EXIT(
      {
        signal(SIGTERM, SIG_IGN);
        pc::display_use(&scripted_window);
        char why[32];
        pc::bios_enter_graphics_mode(pc::adapter_screen(), why, sizeof why);
        raise(SIGTERM);
        pc::safe_point();
        pc::bios_set_video_mode(0x03);
        struct sigaction after {};
        sigaction(SIGTERM, nullptr, &after);
        pc::rt_exit(after.sa_handler == SIG_IGN ? 7 : 8);
      },
      ::testing::ExitedWithCode(7), ::testing::Eq(std::string()));
}

}  // namespace
