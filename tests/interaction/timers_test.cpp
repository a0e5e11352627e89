// SPDX-License-Identifier: GPL-2.0-or-later
// Software timers on the virtual clock: the expiry modes, restarts, and calls
// that name no slot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <tarvelin/clock.h>
#include <tarvelin/pc_timer.h>
#include <tarvelin/time_source.h>
#include "support/test_support.h"
#include "timers_internal.h"

namespace {

class timers_test : public fresh_system {
 protected:
  void SetUp() override {
    fresh_system::SetUp();
    clock_open();
    ASSERT_EQ(timer_init(), 1);
  }
  // Sets slot n and remembers when, so that checks can be placed exactly.
  void set(int16_t n, uint32_t duration_us, int16_t mode) {
    timer_set(n, duration_us, mode);
    t0_ns = pc::time_now_ns();
  }
  uint32_t check_at(uint64_t us_after_set, int16_t n = 0) {
    pc::time_advance_to(t0_ns + us_after_set * 1000);
    return timer_check(n);
  }
  uint64_t t0_ns = 0;
};

// The clock's 54925 us a tick run 8 ppm behind the timer's true rate; the
// port accesses and the overhead add a few microseconds.
testing::AssertionResult about(uint32_t got_us, double want_us) {
  const double slack = 100 + want_us * 1e-5;
  if (std::fabs(double(got_us) - want_us) <= slack) return testing::AssertionSuccess();
  return testing::AssertionFailure() << got_us << " us, expected about " << want_us;
}

TEST_F(timers_test, mode0_expires_once_and_stays_expired) {
  set(0, 20000000, 0);
  EXPECT_EQ(check_at(0), 0u);
  EXPECT_EQ(check_at(19999000), 0u);
  uint32_t first = check_at(20001000);
  EXPECT_GE(first, 20000000u);
  uint32_t later = check_at(25000000);
  EXPECT_TRUE(about(later, 25000000.0));
  EXPECT_GT(later, first);
}

TEST_F(timers_test, mode1_restarts_from_the_check) {
  set(0, 1000000, 1);
  EXPECT_TRUE(about(check_at(1500000), 1500000.0));
  EXPECT_EQ(check_at(2490000), 0u);
  EXPECT_TRUE(about(check_at(2510000), 1010000.0));
}

TEST_F(timers_test, mode2_shortens_the_next_period_by_the_lateness) {
  set(0, 1000000, 2);
  EXPECT_TRUE(about(check_at(1200000), 1200000.0));
  EXPECT_TRUE(about(timer_data.slots[0].target_us, 800000.0));
  EXPECT_EQ(timer_data.slots[0].duration_us, 1000000u);
  EXPECT_EQ(check_at(1990000), 0u);
  EXPECT_TRUE(about(check_at(2010000), 810000.0));
}

TEST_F(timers_test, mode2_more_than_a_period_late_runs_a_full_period) {
  set(0, 1000000, 2);
  EXPECT_TRUE(about(check_at(2500000), 2500000.0));
  EXPECT_EQ(timer_data.slots[0].target_us, 1000000u);
  EXPECT_EQ(check_at(3490000), 0u);
  EXPECT_NE(check_at(3510000), 0u);
}

TEST_F(timers_test, modes_outside_0_to_2_never_expire) {
  for (int16_t mode : {int16_t(3), int16_t(-1), int16_t(100)}) {
    SCOPED_TRACE(mode);
    set(0, 1000, mode);
    EXPECT_EQ(check_at(5000000), 0u);
    EXPECT_EQ(check_at(60000000), 0u);
  }
}

TEST_F(timers_test, set_again_restarts_with_the_new_duration_and_mode) {
  set(0, 1000000, 0);
  pc::time_advance_to(t0_ns + 900000000);
  set(0, 2000000, 1);
  EXPECT_EQ(check_at(1100000), 0u);  // the old timer would have expired here
  EXPECT_TRUE(about(check_at(2050000), 2050000.0));
  EXPECT_EQ(check_at(2060000), 0u);  // mode 1: restarted by that check
}

TEST_F(timers_test, duration_zero_needs_time_above_the_overhead) {
  set(0, 0, 0);
  EXPECT_EQ(check_at(0), 0u);
  EXPECT_NE(check_at(10), 0u);
}

TEST_F(timers_test, slots_are_independent) {
  set(2, 3000000, 0);
  timer_set(9, 1000000, 0);
  EXPECT_EQ(check_at(2000000, 2), 0u);
  EXPECT_NE(check_at(2000000, 9), 0u);
  EXPECT_NE(check_at(3000100, 2), 0u);
}

TEST_F(timers_test, indexes_outside_the_table_touch_nothing) {
  set(0, 1000000, 1);
  timer_slot before[10];
  std::memcpy(before, timer_data.slots, sizeof before);
  for (int16_t n : {int16_t(-1), int16_t(10), int16_t(-32768), int16_t(32767)}) {
    SCOPED_TRACE(n);
    timer_set(n, 5, 0);
    EXPECT_EQ(check_at(2000000, n), 0u);
  }
  EXPECT_EQ(std::memcmp(before, timer_data.slots, sizeof before), 0);
}

// Started at each count near a wrap, where the stamp's tick word is still the
// old one (up to the interrupt's latency) or already the new one.
TEST_F(timers_test, twenty_seconds_run_out_at_twenty_seconds_never_early) {
  constexpr uint64_t P = 65536, S_NS = 1000000000;
  auto ns_of_counts = [](uint64_t counts) { return (counts * S_NS + pc::PIT_HZ - 1) / pc::PIT_HZ; };
  for (uint64_t p = 0; p <= 40; ++p) {
    SCOPED_TRACE(testing::Message() << "set " << p << " counts after a wrap");
    pc::port_out(0x43, 0x34);
    pc::port_out(0x40, 0x00);
    const uint64_t t0 = pc::time_now_ns();
    pc::port_out(0x40, 0x00);
    pc::time_advance_to(t0 + ns_of_counts(P + p));
    const uint64_t set_ns = pc::time_now_ns();
    timer_set(0, 20000000, 0);
    uint64_t early = 0;
    for (uint64_t t = set_ns + 50000000; t < set_ns + 20 * S_NS; t += 50000000) {
      pc::time_advance_to(t);
      if (timer_check(0) != 0 && early == 0) early = t;
    }
    EXPECT_EQ(early, 0u) << "ran out " << (set_ns + 20 * S_NS - early) << " ns early";
    uint64_t fired = 0;
    for (uint64_t t = set_ns + 20 * S_NS - 1000000; fired == 0 && t < set_ns + 21 * S_NS;
         t += 5000) {
      pc::time_advance_to(t);
      if (timer_check(0) != 0) fired = t;
    }
    EXPECT_GE(fired, set_ns + 20 * S_NS);
    // The clock's 54925 us a tick run 8 ppm slow: 150 us over 20 s.
    EXPECT_LE(fired, set_ns + 20 * S_NS + 300000);
  }
}

TEST(timers_without_table, calls_are_ignored) {
  reset_everything();
  clock_open();
  timer_set(0, 0, 0);  // no timer_init: no table
  pc::time_advance_to(pc::time_now_ns() + 1000000000);
  EXPECT_EQ(timer_check(0), 0u);
  EXPECT_EQ(timer_data.slots, nullptr);
}

}  // namespace
