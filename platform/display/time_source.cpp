// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/time_source.h>

#include <time.h>

#include <cerrno>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "time_source_internal.h"

namespace pc {

namespace {

uint64_t monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

struct time_source_state {
  bool is_virtual = true;   // virtual clock in use
  uint64_t virtual_ns = 0;  // the virtual clock's time
  // Monotonic time that counts as 0; set when the real clock is taken up.
  uint64_t origin_ns = 0;
};

time_source_state source;

}  // namespace

uint64_t time_now_ns() {
  return source.is_virtual ? source.virtual_ns : monotonic_ns() - source.origin_ns;
}

void time_use_virtual(bool on) {
  if (on == source.is_virtual) return;
  // Keep time running on from where the other clock stood.
  const uint64_t now = time_now_ns();
  source.is_virtual = on;
  if (on) {
    source.virtual_ns = now;
  } else {
    source.origin_ns = monotonic_ns() - now;
  }
}

bool time_is_virtual() { return source.is_virtual; }

void time_advance_to(uint64_t t_ns) {
  if (source.is_virtual && t_ns > source.virtual_ns) source.virtual_ns = t_ns;
}

void time_sleep_until(uint64_t t_ns) {
  if (source.is_virtual) {
    time_advance_to(t_ns);
    return;
  }
#ifdef __EMSCRIPTEN__
  // A sleep that held the browser's thread would freeze the page: yield to
  // it instead, rounded up so that the sleep never ends short.
  const uint64_t now = time_now_ns();
  if (t_ns > now) emscripten_sleep(unsigned((t_ns - now + 999999u) / 1000000u));
#else
  const uint64_t target = source.origin_ns + t_ns;
  timespec until{};
  until.tv_sec = time_t(target / 1000000000u);
  until.tv_nsec = long(target % 1000000000u);
  // A signal (Ctrl+C) ends the sleep early; the caller's loop looks again.
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
#endif
}

void time_reset() {
  source.virtual_ns = 0;
  // The virtual clock never reads the origin, and taking up the real clock sets it anew.
  if (!source.is_virtual) source.origin_ns = monotonic_ns();
}

}  // namespace pc
