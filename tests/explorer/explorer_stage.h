// SPDX-License-Identifier: GPL-2.0-or-later
// Helpers of the explorer's tests: the explorer started as explorer_main
// starts it, and input handed to it pass by pass.
#pragma once

#include <cstdint>

#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>
#include <tarvelin/headless.h>
#include "explorer.h"
#include "support/test_support.h"

inline void stage_explorer() {
  reset_everything();
  explorer_reset_state();
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  explorer_start();
}

// A left click at screen (x, y), each edge taken by one pass of the loop.
inline void click(int16_t x, int16_t y) {
  pc::headless_post_mouse(x, y, 1);
  explorer_poll();
  pc::headless_post_mouse(x, y, 0);
  explorer_poll();
}

inline void key(uint8_t code) {
  pc::headless_post_key(code);
  explorer_poll();
}

// An arrow key as the BIOS gives it: 0, then the scan code.
inline void arrow(uint8_t scan) {
  pc::headless_post_key(0);
  pc::headless_post_key(scan);
  explorer_poll();
}

inline void click_control(int16_t c) {
  const screen_box b = control_box(c);
  click(int16_t((b.x0 + b.x1) / 2), int16_t((b.y0 + b.y1) / 2));
}
