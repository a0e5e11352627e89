#include "platform/pc_timer.h"

#include <cstdint>

#include "platform/pc_internal.h"
#include "platform/time_source.h"

namespace pc {

namespace {

void bios_clock_interrupt() {}  // stands for the BIOS handler; the tick word is derived from time

struct pit_state {
  uint64_t t0_ns = 0;        // when channel 0 last started counting from its reload value
  uint32_t period = 65536;   // reload value in counts, 0 written as 65536
  uint8_t mode = 3;          // 2 rate generator, 3 square wave
  uint8_t pending_mode = 3;  // mode of a command waiting for its reload bytes
  uint8_t write_phase = 0;   // 0: next data byte is the low byte, 1: the high byte
  uint8_t reload_low = 0;    // low byte written so far
  bool latched = false;      // a latched count waits to be read
  uint16_t latch_value = 0;  // the latched count
  uint8_t read_phase = 0;    // 0: next read gives the low byte, 1: the high byte
  uint16_t tick_base = 0;    // BIOS tick word at t0, minus ticks the BIOS did not count
  interrupt_handler vector8 = bios_clock_interrupt;  // the clock interrupt's vector
  uint16_t frozen_ticks = 0;  // the tick word while a program handler owns the interrupt
  uint64_t handled = 0;       // interrupts since t0 already given to the program handler
  bool servicing = false;     // a program clock handler is running
  uint64_t service_ns = 0;    // the moment the interrupt being serviced fell due
};

pit_state pit;

uint64_t counts_since_t0(uint64_t t_ns) {
  if (t_ns <= pit.t0_ns) return 0;
  return uint64_t((unsigned __int128)(t_ns - pit.t0_ns) * PIT_HZ / 1000000000u);
}

uint64_t ns_after_t0(uint64_t counts) {
  return pit.t0_ns + uint64_t(((unsigned __int128)counts * 1000000000u + PIT_HZ - 1) / PIT_HZ);
}

// Clock interrupts serviced since t0: the k-th falls PIT_IRQ_LATENCY_COUNTS after the k-th wrap.
uint64_t interrupts_since_t0(uint64_t t_ns) {
  const uint64_t counts = counts_since_t0(t_ns);
  return counts < PIT_IRQ_LATENCY_COUNTS ? 0 : (counts - PIT_IRQ_LATENCY_COUNTS) / pit.period;
}

bool program_handler_installed() { return pit.vector8 != bios_clock_interrupt; }

uint16_t tick_word_at(uint64_t t_ns) {
  if (program_handler_installed()) return pit.frozen_ticks;
  return uint16_t(pit.tick_base + interrupts_since_t0(t_ns));
}

uint16_t count_at(uint64_t t_ns) {
  const uint64_t counts = counts_since_t0(t_ns);
  // Square-wave mode counts down by two, twice a period.
  const uint64_t step = pit.mode == 3 ? (2 * counts) % pit.period : counts % pit.period;
  return uint16_t(pit.period - step);  // the full period reads as 0
}

uint64_t read_time() { return pit.servicing ? pit.service_ns : time_now_ns(); }

void restart_channel0(uint32_t period) {
  const uint64_t now = time_now_ns();
  const uint16_t ticks = tick_word_at(now);
  pit.t0_ns = now;
  pit.period = period;
  pit.mode = pit.pending_mode;
  pit.tick_base = ticks;
  pit.frozen_ticks = ticks;
  pit.handled = 0;
  pit.latched = false;
  pit.read_phase = 0;
}

void port_write(uint16_t port, uint8_t value);
uint8_t port_read(uint16_t port);

// On the virtual clock an I/O access takes one timer count, as the ISA bus
// does (about a microsecond): a counter restarted and read back at once then
// reads one count gone rather than a whole period. Code between accesses
// takes no virtual time, so a restart of channel 0 also takes as long as the
// clock interrupt's latency: a stamp taken right after it must not look like
// one taken between a wrap and its tick.
void io_cycle(uint64_t counts) {
  if (!time_is_virtual() || pit.servicing) return;
  time_advance_to(ns_after_t0(counts_since_t0(time_now_ns()) + counts));
}

}  // namespace

void port_out(uint16_t port, uint8_t value) {
  const uint64_t t0_before = pit.t0_ns;
  port_write(port, value);
  io_cycle(pit.t0_ns != t0_before ? PIT_IRQ_LATENCY_COUNTS : 1);
}

uint8_t port_in(uint16_t port) {
  const uint8_t value = port_read(port);
  io_cycle(1);
  return value;
}

namespace {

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

}  // namespace

uint16_t bios_tick_word() { return tick_word_at(time_now_ns()); }

interrupt_handler get_interrupt_vector(uint8_t number) {
  return number == 8 ? pit.vector8 : nullptr;
}

void set_interrupt_vector(uint8_t number, interrupt_handler handler) {
  if (number != 8) return;
  if (handler == nullptr) handler = bios_clock_interrupt;
  const uint64_t now = time_now_ns();
  const bool was_program = program_handler_installed();
  const bool becomes_program = handler != bios_clock_interrupt;
  if (!was_program && becomes_program) {
    // The BIOS stops counting; the program sees the interrupts from the next one on.
    pit.frozen_ticks = tick_word_at(now);
    pit.handled = interrupts_since_t0(now);
  } else if (was_program && !becomes_program) {
    // The ticks the program handler took are lost to the BIOS time of day.
    pit.tick_base = uint16_t(pit.frozen_ticks - interrupts_since_t0(now));
  }
  pit.vector8 = handler;
}

uint64_t pc_timer_next_due_ns() {
  if (!program_handler_installed()) return UINT64_MAX;
  return ns_after_t0((pit.handled + 1) * pit.period + PIT_IRQ_LATENCY_COUNTS);
}

void pc_timer_service() {
  if (!program_handler_installed() || pit.servicing) return;
  const uint64_t due = interrupts_since_t0(time_now_ns());
  if (due <= pit.handled) return;
  // Interrupts missed meanwhile collapse into one, as a pending request does.
  pit.handled = due;
  pit.servicing = true;
  pit.service_ns = ns_after_t0(due * pit.period + PIT_IRQ_LATENCY_COUNTS);
  pit.vector8();
  pit.servicing = false;
}

void pc_timer_reset() { pit = {}; }

}  // namespace pc
