// SPDX-License-Identifier: GPL-2.0-or-later
// Software timers over the clock: polled slots that expire a number of
// microseconds after they were set.
#pragma once

#include <cstdint>

#include <tarvelin/clock.h>

// Ten timers, 0..9, after clock_open. Returns 1, or 0 when there is no
// memory (the timer calls are then ignored).
int16_t timer_init();
// Starts timer n to expire duration_us microseconds from now. mode 0: it
// stays expired; 1: a check that finds it expired restarts it from then;
// 2: the same with the next period shortened by the lateness, for a steady
// rate. Ignored for a bad n.
void timer_set(int16_t n, uint32_t duration_us, int16_t mode);
// 0 until timer n has expired, then the microseconds since it was set or
// last restarted (which only a duration of 0 can make 0); 0 for a bad n.
uint32_t timer_check(int16_t n);
