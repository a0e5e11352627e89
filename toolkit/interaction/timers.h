// Software timers over the clock: polled slots that expire a number of
// microseconds after they were set.
#pragma once

#include <cstdint>

#include "toolkit/interaction/clock.h"

struct timer_slot {
  int16_t mode;          // 0 stays expired, 1 restarts, 2 restarts shortened by lateness
  uint32_t duration_us;  // as given to timer_set
  uint32_t target_us;    // time since stamp for expiry
  clock_stamp stamp;     // when set or last restarted
};

struct timer_state {
  int16_t count;      // timer_count
  timer_slot* slots;  // allocated by timer_init
};

constexpr timer_state TIMERS_INITIAL = {10, nullptr};
extern timer_state timers;

int16_t timer_init();
void timer_set(int16_t n, uint32_t duration_us, int16_t mode);
uint32_t timer_check(int16_t n);

// Back to the values at program start, freeing the table (tests).
void timer_reset_state();
