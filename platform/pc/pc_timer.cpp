// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/pc_timer.h>

#include <cstdint>

#include <tarvelin/interrupts.h>
#include <tarvelin/time_source.h>
#include "pc_internal.h"

namespace pc {

namespace {

void bios_clock_interrupt() {}  // stands for the BIOS handler; pc_timer counts its ticks

struct pit_state {
  uint64_t t0_ns = 0;        // when channel 0 last started counting from its reload value
  uint32_t period = 65536;   // reload value, 0 written as 65536
  uint8_t mode = 3;          // 2 rate generator, 3 square wave (as the BIOS leaves it)
  uint8_t pending_mode = 3;  // mode of a command waiting for its reload bytes
  uint8_t write_phase = 0;   // 0: next data byte is the low byte, 1: the high byte
  uint8_t reload_low = 0;    // low byte written so far
  bool latched = false;      // a latched count waits to be read
  uint16_t latch_value = 0;  // the latched count
  uint8_t read_phase = 0;    // 0: next read gives the low byte, 1: the high byte
  interrupt_handler vector8 = bios_clock_interrupt;  // the clock interrupt's vector
  uint16_t bios_ticks = 0;                           // the BIOS tick word
  uint64_t raised = 0;          // interrupts since t0 already serviced, held or lost
  uint64_t next_due_ns = 0;     // when the interrupt after those falls due; 0 before it is known
  bool masked = false;          // interrupts disabled, and the timer seen since
  bool mask_unseen = false;     // interrupts disabled, the timer not accessed since
  bool held = false;            // the controller holds a request for when they are enabled
  bool program_due = false;     // a serviced interrupt waits for the program handler
  uint64_t program_due_ns = 0;  // when it was serviced: its handler reads the count as of then
  bool servicing = false;       // a program clock handler is running
  uint64_t service_ns = 0;      // the moment the interrupt being serviced fell due
};

pit_state pit;

// Whole seconds and the rest apart, so that every product fits 64 bits and
// the divisions are by constants: the same floor and ceiling as in one step.
uint64_t counts_since_t0(uint64_t t_ns) {
  if (t_ns <= pit.t0_ns) return 0;
  const uint64_t d = t_ns - pit.t0_ns;
  return d / 1000000000u * PIT_HZ + d % 1000000000u * PIT_HZ / 1000000000u;
}

uint64_t ns_after_t0(uint64_t counts) {
  return pit.t0_ns + counts / PIT_HZ * 1000000000u +
         (counts % PIT_HZ * 1000000000u + PIT_HZ - 1) / PIT_HZ;
}

// Clock interrupts due since t0: the k-th falls PIT_IRQ_LATENCY_COUNTS after the k-th wrap.
uint64_t interrupts_since_t0(uint64_t t_ns) {
  const uint64_t counts = counts_since_t0(t_ns);
  return counts < PIT_IRQ_LATENCY_COUNTS ? 0 : (counts - PIT_IRQ_LATENCY_COUNTS) / pit.period;
}

uint64_t due_ns(uint64_t k) { return ns_after_t0(k * pit.period + PIT_IRQ_LATENCY_COUNTS); }

bool program_handler_installed() { return pit.vector8 != bios_clock_interrupt; }

void service(uint64_t at_ns) {
  if (program_handler_installed()) {
    pit.program_due = true;
    pit.program_due_ns = at_ns;
  } else {
    ++pit.bios_ticks;
  }
}

// Brings the interrupts up to t. Unmasked, each one due is serviced at its
// moment; several due for a program handler that has not run yet collapse
// into one, as a request pending at the controller does. Masked, the first
// one is held and the rest are lost, as on the PC.
void note_raised(uint64_t raised) {
  pit.raised = raised;
  pit.next_due_ns = due_ns(raised + 1);
}

void catch_up(uint64_t t_ns) {
  // Most calls come between two interrupts: one compare answers them.
  if (t_ns < pit.next_due_ns) return;
  const uint64_t due = interrupts_since_t0(t_ns);
  if (due <= pit.raised) return;
  if (pit.masked) {
    pit.held = true;
  } else if (program_handler_installed()) {
    service(due_ns(due));
  } else {
    pit.bios_ticks = uint16_t(pit.bios_ticks + (due - pit.raised));
  }
  note_raised(due);
}

// On the real clock, between cli and the next access to the timer only the
// host's own delay passes, which the PC did not have; the mask takes hold
// there, so that a latched count and the tick word read after it belong to
// the same moment. On the virtual clock that delay is nil.
void settle(uint64_t t_ns) {
  if (pit.mask_unseen) {
    pit.mask_unseen = false;
    catch_up(t_ns);
    pit.masked = true;
  }
  catch_up(t_ns);
}

uint16_t count_at(uint64_t t_ns) {
  const uint64_t counts = counts_since_t0(t_ns);
  // Square-wave mode counts down by two, twice a period.
  const uint64_t step = pit.mode == 3 ? (2 * counts) % pit.period : counts % pit.period;
  return uint16_t(pit.period - step);  // the full period reads as 0
}

uint64_t read_time() { return pit.servicing ? pit.service_ns : time_now_ns(); }

void restart_channel0(uint32_t period) {
  pit.t0_ns = time_now_ns();
  pit.period = period;
  pit.mode = pit.pending_mode;
  note_raised(0);
  pit.latched = false;
  pit.read_phase = 0;
}

void port_write(uint16_t port, uint8_t value) {
  if (port == 0x43) {
    if ((value >> 6) != 0) return;  // only channel 0 is modelled
    const uint8_t access = (value >> 4) & 3;
    if (access == 0) {
      if (!pit.latched) {
        pit.latched = true;
        pit.latch_value = count_at(read_time());
        pit.read_phase = 0;
      }
      return;
    }
    pit.pending_mode = (value >> 1) & 7;
    if (pit.pending_mode > 5) pit.pending_mode -= 4;  // modes 6 and 7 are 2 and 3
    pit.write_phase = 0;
  } else if (port == 0x40) {
    if (pit.write_phase == 0) {
      pit.reload_low = value;
      pit.write_phase = 1;
    } else {
      pit.write_phase = 0;
      const uint32_t reload = uint32_t(value) << 8 | pit.reload_low;
      restart_channel0(reload == 0 ? 65536 : reload);
    }
  }
  // Port 20h (end of interrupt) needs nothing: interrupts are delivered one at a time.
}

uint8_t port_read(uint16_t port) {
  if (port != 0x40) return 0xFF;
  const uint16_t value = pit.latched ? pit.latch_value : count_at(read_time());
  if (pit.read_phase == 0) {
    pit.read_phase = 1;
    return uint8_t(value & 0xFF);
  }
  pit.read_phase = 0;
  pit.latched = false;
  return uint8_t(value >> 8);
}

// On the virtual clock an I/O access takes one timer count, as the ISA bus
// does (about a microsecond), and code between accesses takes no time: a
// counter restarted and read back at once reads one count gone.
void io_cycle() {
  if (!time_is_virtual() || pit.servicing) return;
  platform_busy_until(ns_after_t0(counts_since_t0(time_now_ns()) + 1));
}

// Whoever reads the timer, its counter or the tick word, is measuring time,
// not waiting for input.
void timer_accessed() {
  if (!pit.servicing) settle(time_now_ns());
  platform_activity();
}

}  // namespace

void port_out(uint16_t port, uint8_t value) {
  timer_accessed();
  port_write(port, value);
  io_cycle();
}

uint8_t port_in(uint16_t port) {
  timer_accessed();
  const uint8_t value = port_read(port);
  io_cycle();
  return value;
}

uint16_t bios_tick_word() {
  timer_accessed();
  return pit.bios_ticks;
}

interrupt_handler get_interrupt_vector(uint8_t number) {
  return number == 8 ? pit.vector8 : nullptr;
}

void set_interrupt_vector(uint8_t number, interrupt_handler handler) {
  if (number != 8) return;
  if (handler == nullptr) handler = bios_clock_interrupt;
  settle(time_now_ns());
  // A request serviced but not yet run reaches whatever the vector is now.
  const bool was_program = program_handler_installed();
  pit.vector8 = handler;
  if (was_program && pit.program_due && !program_handler_installed()) {
    pit.program_due = false;
    ++pit.bios_ticks;
  }
}

void pc_timer_mask(bool masked) {
  // On the real clock the mask waits for the timer's next access: no clock
  // read is needed to set it.
  if (masked && !time_is_virtual()) {
    pit.mask_unseen = true;
    return;
  }
  // A mask that never took hold leaves the timer unmasked all along: whoever
  // reads it next catches it up to that moment, as it would have from here.
  if (!masked && pit.mask_unseen) {
    pit.mask_unseen = false;
    return;
  }
  const uint64_t now = time_now_ns();
  if (masked) {
    catch_up(now);
    pit.masked = true;
    return;
  }
  catch_up(now);
  pit.masked = false;
  if (pit.held) {
    pit.held = false;
    service(now);
  }
}

uint64_t pc_timer_next_due_ns() {
  if (!program_handler_installed() || pit.masked || pit.mask_unseen) return UINT64_MAX;
  if (pit.program_due) return pit.program_due_ns;
  return due_ns(pit.raised + 1);
}

bool pc_timer_service() {
  if (!program_handler_installed() || pit.servicing) return false;
  settle(time_now_ns());
  if (!pit.program_due) return false;
  pit.program_due = false;
  pit.servicing = true;
  pit.service_ns = pit.program_due_ns;
  pit.vector8();
  pit.servicing = false;
  return true;
}

void pc_timer_reset() { pit = {}; }

}  // namespace pc
