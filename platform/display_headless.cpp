// SPDX-License-Identifier: GPL-2.0-or-later
// The headless display: the framebuffer stays in memory, each present is
// counted and handed to a listener, and a wait only moves the clock. The
// script's input and actions are the event-time layer's time line; the
// headless_* names below put them there.
#include <string>

#include "platform/display.h"
#include "platform/headless.h"
#include "platform/interrupts.h"
#include "platform/pc_internal.h"
#include "platform/time_source.h"

namespace pc {

namespace {

struct headless_state {
  headless_present_listener listener = nullptr;  // told of each present; null none
  void* listener_context = nullptr;              // passed back to the listener
  uint32_t presents = 0;                         // presents so far
  uint32_t waits = 0;                            // waits that let time pass so far
  std::string offered;                           // the last words offered for a link
};

headless_state hl;

bool headless_open(char*, size_t) { return true; }

void headless_close() {}

void headless_present(const uint8_t* screen, const display_rect* changed, int count,
                      const display_pointer*) {
  ++hl.presents;
  if (hl.listener != nullptr)
    hl.listener(screen, changed, count, time_now_ns(), hl.listener_context);
}

// Everything a scripted run feeds in comes from the time line.
bool headless_next_input(input_event*) { return false; }

void headless_wait_until(uint64_t deadline_ns) {
  if (deadline_ns > time_now_ns()) ++hl.waits;
  time_sleep_until(deadline_ns);
}

void headless_offer_setting(const char* words) { hl.offered = words; }

void post(input_kind kind) { platform_at_input(time_now_ns(), input_event{kind, 0, 0, 0, 0}); }

}  // namespace

const display_backend display_headless = {
    .name = "headless",
    .open = headless_open,
    .close = headless_close,
    .present = headless_present,
    .next_input = headless_next_input,
    .wait_until = headless_wait_until,
    .warp = nullptr,
    .terminate_closes = false,
};

const display_host display_headless_host = {
    .offer_setting = headless_offer_setting,
    .focus_edges = nullptr,
};

void platform_use_headless_display() {
  display_use(&display_headless);
  display_use_host(&display_headless_host);
  time_use_virtual(true);
}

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

void headless_on_present(headless_present_listener listener, void* context) {
  hl.listener = listener;
  hl.listener_context = context;
}

uint64_t headless_next_scheduled_ns() { return platform_next_scheduled_ns(); }

uint32_t headless_present_count() { return hl.presents; }

uint32_t headless_wait_count() { return hl.waits; }

const std::string& headless_offered_setting() { return hl.offered; }

void headless_reset() { hl = {}; }

}  // namespace pc
