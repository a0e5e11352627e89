// SPDX-License-Identifier: GPL-2.0-or-later
// The clock: the arithmetic of clock_elapsed on hand-made stamps, and the
// calibration and measurements on the virtual clock.
#include <gtest/gtest.h>

#include <tarvelin/interrupts.h>
#include <tarvelin/pc_timer.h>
#include <tarvelin/runtime.h>
#include <tarvelin/time_source.h>
#include <tarvelin/timers.h>
#include "clock_internal.h"
#include "support/test_support.h"

namespace {

struct elapsed_case {
  const char* name;
  int16_t mode;
  uint32_t overhead;  // of that mode
  clock_stamp start, end;
  uint32_t expected_us;
};

TEST(clock_elapsed, follows_count_and_tick_arithmetic) {
  const elapsed_case cases[] = {
      {"within one tick", 1, 0, {60000, 100}, {50000, 100}, 8381},
      {"borrow one tick", 1, 0, {1000, 100}, {64536, 101}, 1676},
      {"start just past the wrap counts in the next tick", 1, 0, {65530, 100}, {60000, 101}, 4634},
      {"tick word wraps", 1, 0, {30000, 65535}, {30000, 1}, 109850},
      {"count 0 is the end of its tick", 1, 0, {0, 100}, {65535, 100}, 0},
      {"raw 15 us is not above overhead 15", 1, 15, {60000, 100}, {59982, 100}, 0},
      {"raw 16 us is 1 above overhead 15", 1, 15, {60000, 100}, {59980, 100}, 1},
      {"exclusive: the end count alone, its own overhead", 2, 1, {0, 0}, {55536, 0}, 8380},
      {"exclusive: stopped within a count of the restart", 2, 0, {0, 0}, {0, 0}, 0},
  };
  for (const elapsed_case& c : cases) {
    SCOPED_TRACE(c.name);
    clock_reset_state();
    clock_data.latency = 20;
    clock_data.mode = c.mode;
    if (c.mode == 1)
      clock_data.overhead_plain = c.overhead;
    else
      clock_data.overhead_exclusive = c.overhead;
    clock_stamp start = c.start, end = c.end;
    EXPECT_EQ(clock_elapsed(&start, &end), c.expected_us);
    // The latency correction is for the computation only.
    EXPECT_EQ(clock_elapsed(&start, &end), c.expected_us);
    EXPECT_EQ(start.count, c.start.count);
    EXPECT_EQ(start.ticks, c.start.ticks);
    EXPECT_EQ(end.count, c.end.count);
    EXPECT_EQ(end.ticks, c.end.ticks);
  }
  clock_reset_state();
}

using clock_open_test = fresh_system;

TEST_F(clock_open_test, calibrates_latency_and_overheads) {
  ASSERT_EQ(clock_open(), 1);
  EXPECT_EQ(clock_data.latency, 20);
  EXPECT_EQ(clock_data.mode, 1);
  EXPECT_GE(clock_data.overhead_plain, 1u);
  EXPECT_GE(clock_data.overhead_exclusive, 1u);
  ASSERT_NE(clock_data.records, nullptr);
  for (int16_t i = 0; i < clock_data.record_count; ++i) {
    EXPECT_EQ(clock_data.records[i].starts, 0u) << i;
    EXPECT_EQ(clock_data.records[i].total_us, 0u) << i;
    EXPECT_EQ(clock_data.records[i].name[0], 0) << i;
  }
  EXPECT_TRUE(pc::interrupts_enabled());
  clock_stamp a, b;
  clock_read(&a);
  clock_read(&b);
  EXPECT_EQ(clock_elapsed(&a, &b), 0u);
  // The overheads make an empty start-stop pair measure nothing, in both modes.
  for (int16_t mode : {int16_t(1), int16_t(2)}) {
    SCOPED_TRACE(mode);
    clock_data.mode = mode;
    clock_start(5);
    clock_stop(5);
    EXPECT_EQ(clock_data.records[5].total_us, 0u);
  }
  clock_data.mode = 1;
}

TEST_F(clock_open_test, measures_a_delay_in_microseconds) {
  clock_open();
  clock_stamp a, b;
  clock_read(&a);
  pc::rt_delay_ms(1500);
  clock_read(&b);
  EXPECT_NEAR(double(clock_elapsed(&a, &b)), 1500000.0, 100.0);
}

// Channel 0 falls by one a count in mode 2 and by two in the BIOS's mode 3.
TEST_F(clock_open_test, open_sets_rate_generator_and_close_the_bios_mode) {
  auto counts_in_1ms = [] {
    clock_stamp a, b;
    clock_read(&a);
    pc::time_advance_to(pc::time_now_ns() + 1000000);
    clock_read(&b);
    return uint16_t(a.count - b.count);
  };
  clock_open();
  EXPECT_NEAR(counts_in_1ms(), 1193, 10);  // the reads' own port accesses take a few
  clock_close();
  EXPECT_NEAR(counts_in_1ms(), 2386, 20);
  EXPECT_EQ(clock_data.records, nullptr);
}

TEST_F(clock_open_test, records_accumulate_starts_and_time) {
  clock_open();
  clock_start(3);
  pc::rt_delay_ms(10);
  clock_stop(3);
  clock_start(3);
  pc::rt_delay_ms(5);
  clock_stop(3);
  EXPECT_EQ(clock_data.records[3].starts, 2u);
  EXPECT_NEAR(double(clock_data.records[3].total_us), 15000.0, 20.0);
}

TEST_F(clock_open_test, exclusive_measurement_holds_interrupts_off) {
  clock_open();
  clock_data.mode = 2;
  clock_start(1);
  EXPECT_FALSE(pc::interrupts_enabled());
  clock_stop(1);
  EXPECT_TRUE(pc::interrupts_enabled());
  EXPECT_EQ(clock_data.records[1].total_us, 0u);  // nothing passed: the overhead takes it
  clock_data.mode = 1;
}

uint64_t ns_of_counts(uint64_t counts) {
  return (counts * 1000000000u + pc::PIT_HZ - 1) / pc::PIT_HZ;
}

// Restarts channel 0 and returns when it began counting.
uint64_t restart_channel0() {
  pc::port_out(0x43, 0x34);
  pc::port_out(0x40, 0x00);
  const uint64_t t0 = pc::time_now_ns();
  pc::port_out(0x40, 0x00);
  return t0;
}

// Between a wrap and its clock interrupt a stamp carries the old tick word,
// which clock_elapsed corrects; after it the new one, which it must not.
TEST_F(clock_open_test, a_stamp_at_every_count_near_a_wrap_measures_the_true_time) {
  clock_open();
  ASSERT_EQ(clock_data.latency, pc::PIT_IRQ_LATENCY_COUNTS - 1);
  constexpr uint64_t P = 65536, BEFORE = 30000;
  for (uint64_t wrap = 1; wrap <= 2; ++wrap) {
    for (uint64_t p = 0; p <= 64; ++p) {
      SCOPED_TRACE(testing::Message() << p << " counts after wrap " << wrap);
      const uint64_t t0 = restart_channel0();
      pc::time_advance_to(t0 + ns_of_counts(BEFORE));
      clock_stamp a, b;
      clock_read(&a);
      pc::time_advance_to(t0 + ns_of_counts(wrap * P + p));
      clock_read(&b);
      ASSERT_EQ(b.count, uint16_t(P - p));
      const uint32_t expected = uint32_t((P + p - BEFORE) * 8381 / 10000 + (wrap - 1) * 54925) -
                                clock_data.overhead_plain;
      EXPECT_EQ(clock_elapsed(&a, &b), expected);
    }
  }
}

// clock_open ends with the counter just restarted by the exclusive
// measurements; a stamp there must not read as one between a wrap and its tick.
TEST_F(clock_open_test, right_after_open_a_stamp_and_a_timer_are_sane_on_both_clocks) {
  for (bool virtual_clock : {true, false}) {
    SCOPED_TRACE(virtual_clock ? "virtual clock" : "monotonic clock");
    reset_everything();
    pc::time_use_virtual(virtual_clock);
    for (int run = 0; run < 3; ++run) {
      clock_open();
      timer_init();
      timer_set(0, 20000000, 0);
      clock_stamp a, b;
      clock_read(&a);
      pc::rt_delay_ms(10);
      EXPECT_EQ(timer_check(0), 0u);
      clock_read(&b);
      const uint32_t us = clock_elapsed(&a, &b);
      EXPECT_GE(us, 10000u);
      EXPECT_LT(us, 10000u + 250000u);  // a loaded host may sleep long
    }
  }
  pc::time_use_virtual(true);
}

TEST_F(clock_open_test, record_indexes_outside_the_table_are_ignored) {
  clock_start(0);  // before clock_open: no table
  clock_stop(0);
  clock_open();
  for (int16_t i : {int16_t(-1), int16_t(10), int16_t(0x7FFF)}) {
    clock_start(i);
    clock_stop(i);
  }
  for (int16_t i = 0; i < clock_data.record_count; ++i) EXPECT_EQ(clock_data.records[i].starts, 0u);
}

}  // namespace
