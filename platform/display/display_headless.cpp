// SPDX-License-Identifier: GPL-2.0-or-later
// The headless display: the framebuffer stays in memory, each present is
// counted and handed to a listener, and a wait only moves the clock. The
// script's input and actions are the event time's (headless.cpp).
#include <tarvelin/display_headless.h>

#include <string>

#include <tarvelin/display.h>
#include <tarvelin/time_source.h>
#include "display_internal.h"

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

void headless_on_present(headless_present_listener listener, void* context) {
  hl.listener = listener;
  hl.listener_context = context;
}

uint32_t headless_present_count() { return hl.presents; }

uint32_t headless_wait_count() { return hl.waits; }

const std::string& headless_offered_setting() { return hl.offered; }

void headless_reset() { hl = {}; }

}  // namespace pc
