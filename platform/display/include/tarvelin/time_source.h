// SPDX-License-Identifier: GPL-2.0-or-later
// The one time source of the platform layer. The interval timer's count, the
// BIOS tick word and every delay read it; nothing else asks the system for
// the time. Headless runs use a virtual clock that moves only when the
// platform waits; the program run for a person uses the monotonic clock.
#pragma once

#include <cstdint>

namespace pc {

// Nanoseconds since the time source started (program start, or the last reset).
uint64_t time_now_ns();

// Chooses the clock; the virtual clock is the default.
void time_use_virtual(bool on);
bool time_is_virtual();

// Virtual clock only: moves time forward to t (never backwards).
void time_advance_to(uint64_t t_ns);

// Blocks the calling thread until the time source reaches t_ns (the real
// clock sleeps; the virtual clock jumps).
void time_sleep_until(uint64_t t_ns);

}  // namespace pc
