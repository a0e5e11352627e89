// SPDX-License-Identifier: GPL-2.0-or-later
// The software timers' slots.
#pragma once

#include <cstdint>

#include <tarvelin/clock.h>
#include <tarvelin/timers.h>

struct timer_slot {
  int16_t mode = 0;          // 0 stays expired, 1 restarts, 2 restarts shortened by lateness
  uint32_t duration_us = 0;  // microseconds, as given to timer_set
  uint32_t target_us = 0;    // microseconds since stamp at which it expires
  clock_stamp stamp;         // when set or last restarted
};

struct timer_state {
  int16_t count = 10;           // timer_count: slots in the table
  timer_slot* slots = nullptr;  // allocated by timer_init
};

// Not "timers": a program of the toolkit may well name its own so.
extern timer_state timer_data;

// Back to the values at program start, freeing the table (tests).
void timer_reset_state();
