// SPDX-License-Identifier: GPL-2.0-or-later
// The headless display: the framebuffer stays in memory for tests and for the
// recorder. Input is posted by a test or scheduled on the time line of the
// event-time layer (interrupts.h); so are actions such as screenshots, which
// run at their exact virtual time.
#pragma once

#include <cstdint>

#include <tarvelin/display.h>
#include <tarvelin/display_headless.h>
#include <tarvelin/interrupts.h>

namespace pc {

// Input available at once (at the next safe point).
void headless_post_mouse(int16_t x, int16_t y, uint8_t buttons);
void headless_post_key(uint8_t code);
void headless_post_quit();
void headless_post_ctrl_break();

// Input and actions at a time of the time source. Items with equal times keep
// the order in which they were scheduled.
void headless_at_mouse(uint64_t t_ns, int16_t x, int16_t y, uint8_t buttons);
void headless_at_key(uint64_t t_ns, uint8_t code);
using headless_action = platform_action;
void headless_at(uint64_t t_ns, headless_action action, void* context);

// The earliest scheduled item not yet due (UINT64_MAX when none).
uint64_t headless_next_scheduled_ns();

}  // namespace pc
