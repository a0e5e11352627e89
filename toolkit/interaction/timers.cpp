// SPDX-License-Identifier: GPL-2.0-or-later
// Software timers: polled slots over the clock's stamps.
#include "timers_internal.h"

#include <algorithm>
#include <cstdlib>

timer_state timer_data;

namespace {

constexpr int16_t MODE_ONCE = 0;
constexpr int16_t MODE_RESTART = 1;
constexpr int16_t MODE_CATCH_UP = 2;

// A bad index, or no table after a failed or missing timer_init, reaches no
// memory: the call is ignored.
timer_slot* slot_at(int16_t n) {
  if (timer_data.slots == nullptr || n < 0 || n >= timer_data.count) return nullptr;
  return &timer_data.slots[n];
}

}  // namespace

int16_t timer_init() {
  if (timer_data.count <= 0) return 0;
  auto* table = static_cast<timer_slot*>(std::calloc(size_t(timer_data.count), sizeof(timer_slot)));
  if (table == nullptr) return 0;
  std::free(timer_data.slots);  // a second init must not leak the first table
  timer_data.slots = table;
  return 1;
}

void timer_set(int16_t n, uint32_t duration_us, int16_t mode) {
  timer_slot* slot = slot_at(n);
  if (slot == nullptr) return;
  slot->mode = mode;
  slot->duration_us = duration_us;
  slot->target_us = duration_us;
  clock_read(&slot->stamp);
}

uint32_t timer_check(int16_t n) {
  timer_slot* slot = slot_at(n);
  if (slot == nullptr) return 0;
  clock_stamp now;
  clock_read(&now);
  uint32_t e = clock_elapsed(&slot->stamp, &now);
  if (slot->target_us > e) return 0;
  switch (slot->mode) {
    case MODE_ONCE:
      return e;
    case MODE_RESTART:
      clock_read(&slot->stamp);
      return e;
    case MODE_CATCH_UP: {
      // The next period is shortened by this expiry's lateness. A check more
      // than a whole period late has nothing left to shorten: the next
      // period is a full one from now.
      uint64_t twice = 2 * uint64_t(slot->duration_us);
      slot->target_us =
          e > twice ? slot->duration_us : uint32_t(std::min<uint64_t>(twice - e, UINT32_MAX));
      clock_read(&slot->stamp);
      return e;
    }
    default:
      return 0;
  }
}

void timer_reset_state() {
  std::free(timer_data.slots);
  timer_data = {};
}
