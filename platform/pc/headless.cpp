// SPDX-License-Identifier: GPL-2.0-or-later
// A headless run's script: its input and actions go on the event time's
// time line.
#include <tarvelin/headless.h>

#include <tarvelin/interrupts.h>
#include <tarvelin/time_source.h>

namespace pc {

namespace {

// Turns scripted input and actions into items on the shared time line. The post functions stamp an
// item with the present time, so it is due at once but still waits for a safe point; the others
// take the caller's time.
void post(input_kind kind) { platform_at_input(time_now_ns(), input_event{kind, 0, 0, 0, 0}); }

}  // namespace

void headless_post_mouse(int16_t x, int16_t y, uint8_t buttons) {
  headless_at_mouse(time_now_ns(), x, y, buttons);
}

void headless_post_key(uint8_t code) { headless_at_key(time_now_ns(), code); }

void headless_post_quit() { post(input_kind::quit); }

void headless_post_ctrl_break() { post(input_kind::ctrl_break); }

void headless_at_mouse(uint64_t t_ns, int16_t x, int16_t y, uint8_t buttons) {
  platform_at_input(t_ns, input_event{input_kind::mouse, buttons, 0, x, y});
}

void headless_at_key(uint64_t t_ns, uint8_t code) {
  platform_at_input(t_ns, input_event{input_kind::key, 0, code, 0, 0});
}

void headless_at(uint64_t t_ns, headless_action action, void* context) {
  platform_at_action(t_ns, action, context);
}

// The time can lie in the past: a due item stays on the time line until it is taken.
uint64_t headless_next_scheduled_ns() { return platform_next_scheduled_ns(); }

}  // namespace pc
