// SPDX-License-Identifier: GPL-2.0-or-later
// Microsecond time on channel 0 of the interval timer, with the clock
// interrupt's latency and the cost of a measurement calibrated at open.
#include "clock_internal.h"

#include <cstdlib>

#include <tarvelin/interrupts.h>
#include <tarvelin/pc_timer.h>

clock_state clock_data;

namespace {

constexpr uint16_t PORT_CHANNEL0 = 0x40;
constexpr uint16_t PORT_TIMER_COMMAND = 0x43;
constexpr uint16_t PORT_PIC_COMMAND = 0x20;
constexpr uint8_t COMMAND_LATCH_CHANNEL0 = 0x00;
constexpr uint8_t COMMAND_RATE_GENERATOR = 0x34;  // channel 0, low then high byte, mode 2
constexpr uint8_t COMMAND_SQUARE_WAVE = 0x36;     // the same in mode 3, as the BIOS sets it
constexpr uint8_t PIC_END_OF_INTERRUPT = 0x20;
constexpr uint8_t CLOCK_INTERRUPT = 8;

constexpr int16_t MODE_PLAIN = 1;
constexpr int16_t MODE_EXCLUSIVE = 2;
constexpr int CALIBRATION_PAIRS = 100;

constexpr int32_t COUNT_US_NUM = 8381;  // one count is 8381/10000 microsecond
constexpr int32_t COUNT_US_DEN = 10000;

// The full count 65536 is written as 0, which also restarts the channel.
void program_channel0(uint8_t command) {
  pc::port_out(PORT_TIMER_COMMAND, command);
  pc::port_out(PORT_CHANNEL0, 0x00);
  pc::port_out(PORT_CHANNEL0, 0x00);
}

uint16_t latch_channel0() {
  pc::port_out(PORT_TIMER_COMMAND, COMMAND_LATCH_CHANNEL0);
  uint16_t low = pc::port_in(PORT_CHANNEL0);
  uint16_t high = pc::port_in(PORT_CHANNEL0);
  return uint16_t(high * 256 + low);
}

// Runs as the clock interrupt; does not chain to the BIOS, which therefore
// misses this one tick.
void calibration_handler() {
  clock_data.latency = latch_channel0();
  pc::port_out(PORT_PIC_COMMAND, PIC_END_OF_INTERRUPT);
}

// A count within L of a restart looks like one taken between a wrap and its
// clock interrupt, and clock_elapsed would count it in the next tick. The
// exclusive measurements leave channel 0 just restarted, so the clock is
// handed over only once the count has fallen past that window.
void let_restart_pass(uint16_t latency) {
  for (;;) {
    const uint16_t count = latch_channel0();
    if (count != 0 && CLOCK_COUNTS_PER_TICK - count > latency) return;
  }
}

clock_record* record_at(int16_t i) {
  if (clock_data.records == nullptr || i < 0 || i >= clock_data.record_count) return nullptr;
  return &clock_data.records[i];
}

// Average of an empty start-stop pair, rounded, plus 1 so that such a pair
// measures 0.
uint32_t overhead_from(const clock_record& r) {
  return r.total_us / CALIBRATION_PAIRS + 1 + (r.total_us % CALIBRATION_PAIRS > 49 ? 1 : 0);
}

void calibrate() {
  clock_state& c = clock_data;
  int16_t saved_mode = c.mode;
  clock_record& r0 = c.records[0];
  r0.starts = 0;
  r0.total_us = 0;
  c.overhead_plain = 0;
  c.overhead_exclusive = 0;
  c.latency = 0;

  c.saved_vector = pc::get_interrupt_vector(CLOCK_INTERRUPT);
  pc::set_interrupt_vector(CLOCK_INTERRUPT, calibration_handler);
  // The handler writes L at interrupt time: read it from memory each pass.
  while (*static_cast<volatile uint16_t*>(&c.latency) == 0) pc::wait_for_interrupt();
  pc::set_interrupt_vector(CLOCK_INTERRUPT, c.saved_vector);
  // The raw count becomes the counts passed since the wrap, less one.
  c.latency = uint16_t(65535 - c.latency);

  c.mode = MODE_PLAIN;
  for (int k = 0; k < CALIBRATION_PAIRS; ++k) {
    clock_start(0);
    clock_stop(0);
  }
  c.overhead_plain = overhead_from(r0);
  r0.starts = 0;
  r0.total_us = 0;

  c.mode = MODE_EXCLUSIVE;
  for (int k = 0; k < CALIBRATION_PAIRS; ++k) {
    clock_start(0);
    clock_stop(0);
  }
  c.mode = MODE_PLAIN;
  c.overhead_exclusive = overhead_from(r0);
  let_restart_pass(c.latency);

  for (int16_t i = 0; i < c.record_count; ++i) {
    c.records[i].starts = 0;
    c.records[i].total_us = 0;
  }
  c.mode = saved_mode;
}

}  // namespace

int16_t clock_open() {
  if (clock_data.record_count <= 0) return 0;
  auto* table = static_cast<clock_record*>(
      std::calloc(size_t(clock_data.record_count), sizeof(clock_record)));
  if (table == nullptr) return 0;
  std::free(clock_data.records);  // a second open must not leak the first table
  clock_data.records = table;
  for (int16_t i = 0; i < clock_data.record_count; ++i) table[i].name[0] = 0;
  program_channel0(COMMAND_RATE_GENERATOR);
  calibrate();
  return 1;
}

void clock_close() {
  program_channel0(COMMAND_SQUARE_WAVE);
  std::free(clock_data.records);
  clock_data.records = nullptr;
}

void clock_read(clock_stamp* stamp) {
  // No clock interrupt may fall between the count and the tick word.
  pc::interrupts_disable();
  uint16_t count = latch_channel0();
  uint16_t ticks = pc::bios_tick_word();
  pc::interrupts_enable();
  stamp->count = count;
  stamp->ticks = ticks;
}

uint32_t clock_elapsed(const clock_stamp* start, const clock_stamp* end) {
  const clock_state& c = clock_data;
  constexpr int32_t P = int32_t(CLOCK_COUNTS_PER_TICK);
  int32_t de = P - int32_t(end->count);
  int32_t ds = 0;
  // An exclusive interval stays under one tick, so an end count of 0 (the
  // full count, just reloaded) means nothing has passed, not a whole tick: a
  // stop within one count of its start must measure 0.
  if (c.mode == MODE_EXCLUSIVE && end->count == 0) de = 0;
  uint16_t start_ticks = start->ticks;
  uint16_t end_ticks = end->ticks;
  if (c.mode != MODE_EXCLUSIVE) {
    ds = P - int32_t(start->count);
    // A stamp taken between the wrap and the servicing of its clock
    // interrupt still carries the old tick word.
    if (ds <= int32_t(c.latency)) ++start_ticks;
    if (de <= int32_t(c.latency)) ++end_ticks;
  }
  int32_t diff = de - ds;
  int32_t dt = int32_t(end_ticks) - int32_t(start_ticks);
  if (diff < 0) {
    if (dt > 0) {
      diff += P;
      --dt;
    } else if (dt == 0) {
      diff += P;
    }
  }
  if (dt < 0) dt += 65536;  // the tick word wrapped between the stamps
  uint32_t total = uint32_t(diff * COUNT_US_NUM / COUNT_US_DEN) + uint32_t(dt) * CLOCK_US_PER_TICK;
  uint32_t overhead = c.mode == MODE_PLAIN ? c.overhead_plain : c.overhead_exclusive;
  return total > overhead ? total - overhead : 0;
}

void clock_start(int16_t i) {
  clock_record* r = record_at(i);
  if (r == nullptr) return;
  ++r->starts;
  if (clock_data.mode == MODE_EXCLUSIVE) {
    // Timed from the restarted counter alone; interrupts stay off until
    // clock_stop.
    r->start = {0, 0};
    pc::interrupts_disable();
    program_channel0(COMMAND_RATE_GENERATOR);
  } else {
    clock_read(&r->start);
  }
}

void clock_stop(int16_t i) {
  clock_record* r = record_at(i);
  if (r == nullptr) return;
  if (clock_data.mode == MODE_EXCLUSIVE) {
    uint16_t count = latch_channel0();
    pc::interrupts_enable();
    r->stop = {count, 0};
  } else {
    clock_read(&r->stop);
  }
  r->total_us += clock_elapsed(&r->start, &r->stop);
}

void clock_reset_state() {
  std::free(clock_data.records);
  clock_data = {};
}
