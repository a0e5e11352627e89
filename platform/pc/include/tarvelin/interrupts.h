// SPDX-License-Identifier: GPL-2.0-or-later
// Event time without interrupts. Mouse events, the clock interrupt and
// Ctrl-Break are delivered at safe points: inside the millisecond delay, the
// keyboard tests and reads, and wait_for_interrupt. Main-line drawing holds no
// safe point, so it is never interrupted. A section "with interrupts
// disabled" holds delivery back until it ends.
#pragma once

#include <cstdint>

#include <tarvelin/display.h>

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
// Whether a safe point is delivering (code runs "at interrupt time").
bool platform_at_interrupt_time();

// For busy-wait loops: blocks until the next interrupt is due (input, the
// clock interrupt, what is scheduled) and delivers it.
void wait_for_interrupt();

// Blocks until input arrives or deadline_ns, keeping every due interrupt on
// time meanwhile. Delivers nothing itself; callers run safe_point() after.
void platform_block_until(uint64_t deadline_ns);

// The earliest time something other than input falls due (the clock
// interrupt, a present, what is scheduled); UINT64_MAX for none.
uint64_t platform_next_due_ns();

// The time line of a scripted run (tests, the recorder), under any display:
// input and actions at a time of the time source. Items with equal times
// keep the order in which they were scheduled. Due input is delivered at a
// safe point before what the display brings; an action runs at a safe point
// or when a busy main line passes its moment, but never ahead of input due
// before it. Waits end at the next item.
void platform_at_input(uint64_t t_ns, const input_event& event);
using platform_action = void (*)(void* context);
void platform_at_action(uint64_t t_ns, platform_action action, void* context);
// The earliest item not yet taken (UINT64_MAX when none).
uint64_t platform_next_scheduled_ns();

// The main line is busy without a safe point (a port access, a BIOS call)
// until t_ns. On the virtual clock time moves there, and scheduled observers
// (screenshots) whose moment it passes run at once, before the next drawing;
// input waits for the next safe point.
void platform_busy_until(uint64_t t_ns);

// Idle detection. A main line that only polls for input (the key test, the
// mouse state, the button queue) and finds nothing, several times in a row
// with nothing drawn and no time read in between, is waiting for the user:
// the poll that makes the streak long enough blocks until input arrives,
// keeping due interrupts and observers on time meanwhile.
void platform_poll_found_nothing();
// Drawing, a timer access (the counter or the BIOS tick word), a delay or a
// poll that found something ends a streak.
void platform_activity();
// Polls that find nothing before one blocks.
constexpr uint16_t PLATFORM_IDLE_POLLS = 4;

}  // namespace pc
