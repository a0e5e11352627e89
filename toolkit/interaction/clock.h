// Microsecond time on the interval timer: a stamp is channel 0's count (the
// position within the tick) and the BIOS tick word (which tick).
#pragma once

#include <cstdint>

struct clock_stamp {
  uint16_t count;  // channel 0's latched count, 65536 read as 0
  uint16_t ticks;  // low word of the BIOS tick count
};

struct clock_record {
  uint32_t starts;
  uint32_t total_us;
  char name[21];
  clock_stamp start;
  clock_stamp stop;
};

constexpr uint32_t CLOCK_COUNTS_PER_TICK = 65536;  // P
constexpr uint32_t CLOCK_US_PER_TICK = 54925;      // T

struct clock_state {
  int16_t mode;           // 1 plain, 2 exclusive
  int16_t record_count;   // records in the table
  clock_record* records;  // allocated by clock_open
  uint16_t latency;       // L, counts
  uint32_t overhead_plain;
  uint32_t overhead_exclusive;
  void (*saved_vector)();
};

constexpr clock_state CLOCK_INITIAL = {1, 10, nullptr, 0, 0, 0, nullptr};
extern clock_state clock_data;  // not "clock": that is the C library's

int16_t clock_open();
void clock_close();
void clock_read(clock_stamp* stamp);
uint32_t clock_elapsed(const clock_stamp* start, const clock_stamp* end);
void clock_start(int16_t i);
void clock_stop(int16_t i);

// Back to the values at program start, freeing the table (tests).
void clock_reset_state();
