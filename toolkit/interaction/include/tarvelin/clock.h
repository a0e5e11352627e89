// SPDX-License-Identifier: GPL-2.0-or-later
// Microsecond time on the interval timer: a stamp is channel 0's count (the
// position within the tick) and the BIOS tick word (which tick).
#pragma once

#include <cstdint>

struct clock_stamp {
  uint16_t count = 0;  // channel 0's latched count, 65536 read as 0
  uint16_t ticks = 0;  // low word of the BIOS tick count
};

constexpr uint32_t CLOCK_COUNTS_PER_TICK = 65536;  // P
constexpr uint32_t CLOCK_US_PER_TICK = 54925;      // T

int16_t clock_open();
void clock_close();
void clock_read(clock_stamp* stamp);
uint32_t clock_elapsed(const clock_stamp* start, const clock_stamp* end);
void clock_start(int16_t i);
void clock_stop(int16_t i);
