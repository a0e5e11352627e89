// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's interval timer, interrupt controller, BIOS tick word and interrupt
// vectors, derived from the time source.
//
// Channel 0 counts at 1 193 182 Hz through 65 536 counts a tick. Its count
// falls with time (read as 0 at 65536); its clock interrupt falls due a fixed
// latency after each wrap and is serviced then, whether or not the main line
// reaches a safe point, unless interrupts are disabled: then the controller
// holds one request and it is serviced when they are enabled again. The BIOS
// tick word moves only when its handler services an interrupt. A program
// handler installed on interrupt 8 runs at the first safe point after its
// interrupt was serviced; while it is installed the BIOS does not count ticks.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint32_t PIT_HZ = 1193182;
constexpr uint32_t PIT_COUNTS_PER_TICK = 65536;
// Counts between a wrap and the servicing of its clock interrupt.
constexpr uint32_t PIT_IRQ_LATENCY_COUNTS = 21;

void port_out(uint16_t port, uint8_t value);  // 20h, 40h, 43h
uint8_t port_in(uint16_t port);               // 40h

// The low word of the BIOS tick count at 0040:006Ch.
uint16_t bios_tick_word();

using interrupt_handler = void (*)();

// Only vector 8 (the clock interrupt) is modelled; its initial value is the
// BIOS handler, which counts ticks.
interrupt_handler get_interrupt_vector(uint8_t number);
void set_interrupt_vector(uint8_t number, interrupt_handler handler);

// The interrupt flag as the program sets it (cli and sti); called by the
// platform's interrupt switch when it changes.
void pc_timer_mask(bool masked);

// For the safe points: runs a program clock handler whose interrupt is due;
// true if one ran.
bool pc_timer_service();
// When the next program clock interrupt is due (UINT64_MAX without one).
uint64_t pc_timer_next_due_ns();

}  // namespace pc
