// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's resets: each puts its part back to the state at program start,
// so that one process can run many tests.
#pragma once

#include <cstdint>

namespace pc {

void pc_timer_reset();      // the interval timer, its vector and the BIOS tick word
void rt_keyboard_reset();   // the waiting keys, the Ctrl-Break handler and its pending break
void mouse_driver_reset();  // the mouse driver, as after its own reset
void interrupts_reset();    // interrupts enabled, no streak of idle polls, nothing scheduled

}  // namespace pc
