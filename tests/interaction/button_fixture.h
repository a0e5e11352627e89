// SPDX-License-Identifier: GPL-2.0-or-later
// The button tests' common ground: graphics, mouse and buttons started as the
// lesson starts them, over a window in which world coordinates are screen
// pixels, and the queue read out as a list.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <tarvelin/graphics.h>
#include <tarvelin/headless.h>
#include <tarvelin/interrupts.h>
#include "buttons_internal.h"
#include "mouse_internal.h"
#include "support/test_support.h"

// Colours that differ in many bits, so that swaps and XOR slips show.
constexpr uint8_t SCREEN = 1;
constexpr uint8_t FACE = 5;
constexpr uint8_t SHADOW = 10;
constexpr uint8_t BACK = 12;

inline void start_buttons(int16_t max_buttons = 10, int16_t buffer_size = 8192) {
  start_graphics();
  gviewport(0, 0, 639, 479);
  gwindow(0, 639, 479, 0);  // world = screen pixels, y down
  gclear(SCREEN);
  mouse_init();
  button_init(max_buttons, 1024, buffer_size);
}

// A button in the lesson's style over the screen rectangle (x1, y1)-(x2, y2),
// in the test colours.
inline int16_t define_button(int x1, int y1, int x2, int y2, int16_t depth = 1,
                             int16_t press_mask = 0, int16_t release_mask = 0,
                             button_callback callback = nullptr, button_pointer pointer = 6) {
  return button_define(float(x1), float(y1), float(x2), float(y2), FACE, SHADOW, depth, BACK,
                       press_mask, release_mask, nullptr, nullptr, 1, pointer, callback);
}

// One mouse event through the driver and the toolkit's event handler.
inline void mouse_at(int x, int y, uint8_t held = 0) {
  pc::headless_post_mouse(int16_t(x), int16_t(y), held);
  pc::safe_point();
}

using queued = std::pair<int16_t, int16_t>;  // handle, code

inline std::vector<queued> drain_queue() {
  std::vector<queued> events;
  for (;;) {
    int16_t code;
    const int16_t handle = button_event(&code);
    if (handle == 0 && code == 0) return events;
    events.emplace_back(handle, code);
  }
}

inline std::pair<int, int> pointer_position() {
  int16_t x, y;
  mouse_screenpos(&x, &y);
  return {x, y};
}

class buttons_on : public ::testing::Test {
 protected:
  void SetUp() override { start_buttons(); }
};
