// SPDX-License-Identifier: GPL-2.0-or-later
// Microsecond time on the interval timer: a stamp is channel 0's count (the
// position within the tick) and the BIOS tick word (which tick).
#pragma once

#include <cstdint>

struct clock_stamp {
  uint16_t count = 0;  // channel 0's latched count, 65536 read as 0
  uint16_t ticks = 0;  // low word of the BIOS tick count
};

constexpr uint32_t CLOCK_COUNTS_PER_TICK = 65536;  // P: channel 0's counts a tick
constexpr uint32_t CLOCK_US_PER_TICK = 54925;      // T: microseconds a tick

// Sets channel 0 to count for the clock and calibrates it (the clock
// interrupt's latency and what a measurement costs, within about a tick),
// with ten timing records. Returns 1, or 0 when there is no memory.
int16_t clock_open();
// Gives channel 0 back in the BIOS's mode and frees the records.
void clock_close();
// The time now.
void clock_read(clock_stamp* stamp);
// Microseconds from start to end, less the calibrated cost of a measurement
// (0 at least); the stamps may lie up to 65536 ticks (an hour) apart.
uint32_t clock_elapsed(const clock_stamp* start, const clock_stamp* end);
// Timing record i (0..9): clock_start marks the start, clock_stop adds the
// time since to the record's total. Ignored for any other i or before
// clock_open.
void clock_start(int16_t i);
void clock_stop(int16_t i);
