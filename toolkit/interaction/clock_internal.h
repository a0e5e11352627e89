// SPDX-License-Identifier: GPL-2.0-or-later
// The clock's state: its calibration and its timing records.
#pragma once

#include <cstdint>

#include <tarvelin/clock.h>

struct clock_record {
  uint32_t starts = 0;    // clock_start calls since clock_open
  uint32_t total_us = 0;  // microseconds between the starts and their stops, summed
  char name[21] = {};     // the record's name, zero-terminated; empty when unnamed
  clock_stamp start;      // the last clock_start
  clock_stamp stop;       // the last clock_stop
};

struct clock_state {
  int16_t mode = 1;  // 1 plain (interrupts on), 2 exclusive (interrupts off, counter restarted)
  int16_t record_count = 10;         // records in the table
  clock_record* records = nullptr;   // allocated by clock_open
  uint16_t latency = 0;              // L: counts by which the clock interrupt is serviced late
  uint32_t overhead_plain = 0;       // microseconds taken off every result in mode 1
  uint32_t overhead_exclusive = 0;   // microseconds taken off every result in any other mode
  void (*saved_vector)() = nullptr;  // the clock interrupt's own vector, kept during calibration
};

extern clock_state clock_data;  // not "clock": that is the C library's

// Back to the values at program start, freeing the table (tests).
void clock_reset_state();
