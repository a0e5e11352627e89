// Event time without interrupts. Mouse events, the clock interrupt and
// Ctrl-Break are delivered at safe points: inside the millisecond delay, the
// keyboard tests and reads, and wait_for_interrupt. Main-line drawing holds no
// safe point, so it is never interrupted. A section "with interrupts
// disabled" holds delivery back until it ends.
#pragma once

#include <cstdint>

namespace pc {

// cli and sti: a counter; while it is above zero, safe points deliver nothing.
void interrupts_disable();
void interrupts_enable();
bool interrupts_enabled();

// pushf/cli ... popf: for code that must restore the state it found.
uint16_t interrupts_save_disable();
void interrupts_restore(uint16_t saved);

// Delivers what is due: input from the display (mouse events through the
// driver's event routine, keys into the keyboard buffer, window close and
// termination request, Ctrl-Break), the clock interrupt when a program handler is installed, and
// the screen when it has changed.
void safe_point();

// For busy-wait loops: blocks until the next interrupt is due (input, the
// clock interrupt, what the display has scheduled) and delivers it.
void wait_for_interrupt();

// Blocks until input arrives or deadline_ns, keeping every due interrupt on
// time meanwhile. Delivers nothing itself; callers run safe_point() after.
void platform_block_until(uint64_t deadline_ns);

// The earliest time something other than input falls due (the clock
// interrupt, a present, what the display has scheduled); UINT64_MAX for none.
uint64_t platform_next_due_ns();

}  // namespace pc
