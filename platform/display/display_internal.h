// SPDX-License-Identifier: GPL-2.0-or-later
// The display layer's resets: each puts its part back to the state at
// program start, so that one process can run many tests. And what only
// tests ask of the headless display.
#pragma once

#include <cstdint>

#include <tarvelin/display.h>

namespace pc {

void display_reset();      // the display closed, no changed rectangles, the pointer forgotten
void headless_reset();     // the headless display: no listener, no words offered, counts at 0
void screen_text_reset();  // the model of the screen's text empty, its version 0

// The rectangles marked and not yet presented, before any settle drops the
// unchanged ones: what drawing reported, whether or not it changed a pixel.
int display_pending_changes(const display_rect** rects);

// Number of presents, and of waits that let time pass, since the last
// headless_reset.
uint32_t headless_present_count();
uint32_t headless_wait_count();

}  // namespace pc
