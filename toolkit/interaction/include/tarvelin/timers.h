// SPDX-License-Identifier: GPL-2.0-or-later
// Software timers over the clock: polled slots that expire a number of
// microseconds after they were set.
#pragma once

#include <cstdint>

#include <tarvelin/clock.h>

int16_t timer_init();
void timer_set(int16_t n, uint32_t duration_us, int16_t mode);
uint32_t timer_check(int16_t n);
