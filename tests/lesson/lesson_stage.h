// SPDX-License-Identifier: GPL-2.0-or-later
// Helpers of the lesson's tests: the lesson's own start, the buttons in use,
// input on the virtual time line, and a check that fails a child process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>
#include <tarvelin/headless.h>
#include <tarvelin/time_source.h>
#include "buttons_internal.h"
#include "lesson.h"
#include "support/test_support.h"

constexpr uint64_t MS = 1000000;  // nanoseconds
constexpr uint64_t SECOND = 1000 * MS;

// Inside a whole lesson run in a child process (it ends through exit): a
// check that does not hold writes why, and when on the virtual clock, to the
// standard error stream, and ends the child with status 70.
[[noreturn]] inline void fail_child(const std::string& why) {
  std::fprintf(stderr, "child check failed at %.3f s: %s\n", pc::time_now_ns() / 1e9, why.c_str());
  std::fflush(stderr);
  std::_Exit(70);
}

// The centre of the "EXIT" button (device columns 12..87, rows 450..474).
constexpr int16_t EXIT_X = 49, EXIT_Y = 462;

// A fresh system started the way lesson_main starts it, up to the start-up
// picture: clock and timers, graphics, then lesson_start_up.
inline void stage_lesson(int16_t automatic_mode = 0) {
  reset_everything();
  automatic = automatic_mode;
  lesson_prepare();
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  lesson_start_up();
}

inline int16_t buttons_in_use() {
  int16_t n = 0;
  for (int16_t i = 0; i < button_data.count; ++i)
    n += (button_data.table[i].status & BUTTON_IN_USE) != 0;
  return n;
}

struct screen_point {
  int16_t x, y;
};

// The centre of the button in slot 1, where each panel puts "WEITER" ("EXIT"
// holds slot 0); (-1, -1) when there is none.
inline screen_point weiter_centre() {
  if (button_data.count < 2 || (button_data.table[1].status & BUTTON_IN_USE) == 0) return {-1, -1};
  const button_record& b = button_data.table[1];
  return {int16_t((b.left + b.right) / 2), int16_t((b.top + b.bottom) / 2)};
}

// A left click at screen (x, y) starting at t_ns.
inline void click_at(uint64_t t_ns, int16_t x, int16_t y) {
  pc::headless_at_mouse(t_ns, x, y, 1);
  pc::headless_at_mouse(t_ns + 30 * MS, x, y, 0);
}
