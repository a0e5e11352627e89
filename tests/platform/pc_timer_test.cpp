// SPDX-License-Identifier: GPL-2.0-or-later
// The interval timer and the BIOS tick word, derived from the virtual clock.
#include <gtest/gtest.h>

#include <tarvelin/interrupts.h>
#include <tarvelin/pc_timer.h>
#include <tarvelin/time_source.h>
#include "support/test_support.h"

namespace {

// Rounds up to the first nanosecond at which that many counts have fully passed; rounding down
// would stop just short, and the checks on an exact count would see the count before it.
uint64_t ns_of_counts(uint64_t counts) {
  return (counts * 1000000000u + pc::PIT_HZ - 1) / pc::PIT_HZ;
}

// Command 0x00 freezes channel 0's count, which then reads low byte first. Without the latch the
// count would fall between the two reads, since each access takes time.
uint16_t latch_count() {
  pc::port_out(0x43, 0x00);
  const uint8_t low = pc::port_in(0x40);
  const uint8_t high = pc::port_in(0x40);
  return uint16_t(high << 8 | low);
}

uint64_t t0 = 0;  // when channel 0 started counting

// Every port access takes one count of virtual time; the count starts with
// the high byte of the reload value.
void program(uint8_t command) {
  pc::port_out(0x43, command);
  // A reload value of zero, low byte then high, stands for 65536, the longest period.
  pc::port_out(0x40, 0x00);
  // Read before the high byte goes out, because that write starts the count: a latch right after
  // it comes one count past t0 and reads 65535.
  t0 = pc::time_now_ns();
  pc::port_out(0x40, 0x00);
}

void program_rate_generator() { program(0x34); }

// Counts are measured from the latest program() call, so time already spent on port accesses is
// not added on top.
void at_counts(uint64_t counts) { pc::time_advance_to(t0 + ns_of_counts(counts)); }

using pc_timer = fresh_system;

TEST_F(pc_timer, count_falls_with_time_and_wraps_to_zero) {
  program_rate_generator();
  // The restart costs one port access like any other: the latch a count later.
  EXPECT_EQ(latch_count(), 65535);
  at_counts(1000);
  EXPECT_EQ(latch_count(), 64536);
  at_counts(65536);
  EXPECT_EQ(latch_count(), 0);  // 65536 reads as 0
}

TEST_F(pc_timer, latch_holds_the_count_until_both_bytes_are_read) {
  program_rate_generator();
  at_counts(100);
  pc::port_out(0x43, 0x00);
  const uint8_t low = pc::port_in(0x40);
  // A live high byte would now come from 65236 (0xFED4) and give 0xFE; the latched 65436 (0xFF9C)
  // gives 0xFF.
  at_counts(300);
  const uint8_t high = pc::port_in(0x40);
  EXPECT_EQ(uint16_t(high << 8 | low), 65436);
}

TEST_F(pc_timer, square_wave_mode_counts_down_by_two) {
  // 0x36 selects mode 3, which takes two off the count per clock: 30 counts lower it by 60.
  program(0x36);
  at_counts(30);
  EXPECT_EQ(latch_count(), 65536 - 60);
}

TEST_F(pc_timer, tick_word_advances_the_latency_after_each_wrap) {
  program_rate_generator();
  const uint16_t start = pc::bios_tick_word();
  at_counts(65536 + pc::PIT_IRQ_LATENCY_COUNTS - 1);
  EXPECT_EQ(pc::bios_tick_word(), start);
  at_counts(65536 + pc::PIT_IRQ_LATENCY_COUNTS);
  EXPECT_EQ(pc::bios_tick_word(), uint16_t(start + 1));
  at_counts(10 * 65536 + pc::PIT_IRQ_LATENCY_COUNTS);
  EXPECT_EQ(pc::bios_tick_word(), uint16_t(start + 10));
}

volatile uint16_t handler_count_read = 0;
volatile int handler_calls = 0;

void calibration_like_handler() {
  // Latched before any other port access, so that the value shows the interrupt latency alone.
  handler_count_read = latch_count();
  pc::port_out(0x20, 0x20);
  handler_calls = handler_calls + 1;
}

TEST_F(pc_timer, program_handler_runs_at_the_next_interrupt_and_sees_the_latency) {
  program_rate_generator();
  handler_calls = 0;
  handler_count_read = 0;
  const uint16_t ticks_before = pc::bios_tick_word();
  pc::set_interrupt_vector(8, calibration_like_handler);
  while (handler_calls == 0) pc::wait_for_interrupt();
  EXPECT_EQ(handler_count_read, 65536 - pc::PIT_IRQ_LATENCY_COUNTS);
  // The clock must stand exactly at the due moment, although the handler made four port accesses.
  EXPECT_EQ(pc::time_now_ns(), t0 + ns_of_counts(65536 + pc::PIT_IRQ_LATENCY_COUNTS));
  // The BIOS did not count the tick the program took.
  EXPECT_EQ(pc::bios_tick_word(), ticks_before);
  pc::set_interrupt_vector(8, nullptr);
  at_counts(2 * 65536 + pc::PIT_IRQ_LATENCY_COUNTS);
  EXPECT_EQ(pc::bios_tick_word(), uint16_t(ticks_before + 1));
}

TEST_F(pc_timer, tick_word_stands_still_while_interrupts_are_disabled) {
  struct hold_case {
    const char* name;
    uint64_t disable_at, enable_at;  // counts after the restart
    uint16_t ticks_while_disabled, ticks_after;
  };
  constexpr uint64_t P = 65536, LAT = pc::PIT_IRQ_LATENCY_COUNTS;
  const hold_case cases[] = {
      {"disabled before the interrupt is due, held until enabled", P, P + 500, 0, 1},
      {"disabled the count before it is due", P + LAT - 1, P + LAT + 1, 0, 1},
      {"disabled at its moment: serviced just before", P + LAT, P + LAT + 1, 1, 1},
      {"three due while disabled arrive as one request", P - 10, 4 * P, 0, 1},
      {"none due while disabled", P + LAT + 5, 2 * P, 1, 1},
  };
  for (const hold_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is set up once for the whole loop, so each case needs its own reset.
    reset_everything();
    program_rate_generator();
    const uint16_t start = pc::bios_tick_word();
    at_counts(c.disable_at);
    pc::interrupts_disable();
    EXPECT_EQ(pc::bios_tick_word(), uint16_t(start + c.ticks_while_disabled));
    at_counts(c.enable_at);
    EXPECT_EQ(pc::bios_tick_word(), uint16_t(start + c.ticks_while_disabled));
    pc::interrupts_enable();
    EXPECT_EQ(pc::bios_tick_word(), uint16_t(start + c.ticks_after));
    // The lost requests stay lost; the next wrap counts again.
    at_counts(((c.enable_at - LAT) / P + 1) * P + LAT);
    // For the case enabled at 4 * P, (4P - LAT) / P + 1 is 4, so the clock went to 4P + LAT, the
    // first due moment after enabling.
    EXPECT_EQ(pc::bios_tick_word(), uint16_t(start + c.ticks_after + 1));
  }
}

TEST_F(pc_timer, a_request_held_over_a_restart_still_arrives) {
  program_rate_generator();
  const uint16_t start = pc::bios_tick_word();
  at_counts(65536 + 5);
  pc::interrupts_disable();
  at_counts(65536 + 100);
  // Moves t0, so the next at_counts(200) is far from a wrap and the tick seen after enabling can
  // only be the held one.
  program_rate_generator();  // as an exclusive measurement does
  at_counts(200);
  EXPECT_EQ(pc::bios_tick_word(), start);
  pc::interrupts_enable();
  EXPECT_EQ(pc::bios_tick_word(), uint16_t(start + 1));
}

TEST_F(pc_timer, interrupts_disabled_hold_the_clock_interrupt_back) {
  program_rate_generator();
  handler_calls = 0;
  pc::set_interrupt_vector(8, calibration_like_handler);
  // Passes three due moments without a safe point, so the handler has not run yet.
  at_counts(3 * 65536 + 100);
  pc::interrupts_disable();
  pc::safe_point();
  EXPECT_EQ(handler_calls, 0);
  pc::interrupts_enable();
  pc::safe_point();
  EXPECT_EQ(handler_calls, 1);  // three missed ticks arrive as one pending request
  pc::set_interrupt_vector(8, nullptr);
}

}  // namespace
