// SPDX-License-Identifier: GPL-2.0-or-later
// The headless display: the framebuffer stays in memory; input and actions
// come from one time line, in time order, so that a scripted run is exact on
// the virtual clock.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/headless.h"
#include "platform/pc_internal.h"
#include "platform/time_source.h"

namespace pc {

namespace {

enum class item_kind : uint8_t { input, action };

struct scheduled_item {
  uint64_t t_ns = 0;                  // due time, nanoseconds of the time source
  uint64_t order = 0;                 // keeps items of equal time in the order they were scheduled
  item_kind kind = item_kind::input;  // delivered as input, or run as an action
  input_event input = {};             // the event an input item delivers
  headless_action action = nullptr;   // what an action item runs; null for input
  void* context = nullptr;            // passed back to the action
};

struct headless_state {
  std::vector<scheduled_item> timeline;  // sorted by (t_ns, order)
  uint64_t next_order = 0;               // order of the next item scheduled, ties kept in order
  headless_present_listener listener = nullptr;  // told of each present; null none
  void* listener_context = nullptr;              // passed back to the listener
  uint32_t presents = 0;                         // presents so far
  uint32_t waits = 0;                            // waits that let time pass so far
  std::string offered;                           // the last words offered for a link
};

headless_state hl;

void schedule(scheduled_item item) {
  item.order = hl.next_order++;
  const auto at = std::upper_bound(hl.timeline.begin(), hl.timeline.end(), item,
                                   [](const scheduled_item& a, const scheduled_item& b) {
                                     return a.t_ns != b.t_ns ? a.t_ns < b.t_ns : a.order < b.order;
                                   });
  hl.timeline.insert(at, item);
}

void schedule_input(uint64_t t_ns, const input_event& event) {
  schedule({.t_ns = t_ns, .kind = item_kind::input, .input = event});
}

bool front_due() { return !hl.timeline.empty() && hl.timeline.front().t_ns <= time_now_ns(); }

// Runs due actions up to the first due input; true if an input is due next.
bool run_actions_before_input() {
  while (front_due()) {
    if (hl.timeline.front().kind == item_kind::input) return true;
    const scheduled_item item = hl.timeline.front();
    hl.timeline.erase(hl.timeline.begin());
    item.action(item.context);
  }
  return false;
}

// A due input stops them: what comes after it waits for its delivery.
void headless_run_due_actions() { run_actions_before_input(); }

bool headless_open(char*, size_t) { return true; }

void headless_close() {}

void headless_present(const uint8_t* screen, const display_rect* changed, int count,
                      const display_pointer*) {
  ++hl.presents;
  if (hl.listener != nullptr)
    hl.listener(screen, changed, count, time_now_ns(), hl.listener_context);
}

bool headless_next_input(input_event* event) {
  if (!run_actions_before_input()) return false;
  *event = hl.timeline.front().input;
  hl.timeline.erase(hl.timeline.begin());
  return true;
}

void headless_offer_setting(const char* words) { hl.offered = words; }

void headless_wait_until(uint64_t deadline_ns) {
  const uint64_t until = std::min(deadline_ns, headless_next_scheduled_ns());
  if (until > time_now_ns()) ++hl.waits;
  time_sleep_until(until);
}

}  // namespace

const display_backend display_headless = {
    .name = "headless",
    .open = headless_open,
    .close = headless_close,
    .present = headless_present,
    .next_input = headless_next_input,
    .wait_until = headless_wait_until,
    .warp = nullptr,
    .next_scheduled_ns = headless_next_scheduled_ns,
    .terminate_closes = false,
    .run_due_actions = headless_run_due_actions,
    .offer_setting = headless_offer_setting,
    .focus_edges = nullptr,
};

void platform_use_headless_display() {
  display_use(&display_headless);
  time_use_virtual(true);
}

void headless_post_mouse(int16_t x, int16_t y, uint8_t buttons) {
  headless_at_mouse(time_now_ns(), x, y, buttons);
}

void headless_post_key(uint8_t code) { headless_at_key(time_now_ns(), code); }

void headless_post_quit() {
  input_event event{};
  event.kind = input_kind::quit;
  schedule_input(time_now_ns(), event);
}

void headless_post_ctrl_break() {
  input_event event{};
  event.kind = input_kind::ctrl_break;
  schedule_input(time_now_ns(), event);
}

void headless_at_mouse(uint64_t t_ns, int16_t x, int16_t y, uint8_t buttons) {
  input_event event{};
  event.kind = input_kind::mouse;
  event.x = x;
  event.y = y;
  event.buttons = buttons;
  schedule_input(t_ns, event);
}

void headless_at_key(uint64_t t_ns, uint8_t code) {
  input_event event{};
  event.kind = input_kind::key;
  event.key = code;
  schedule_input(t_ns, event);
}

void headless_at(uint64_t t_ns, headless_action action, void* context) {
  schedule({.t_ns = t_ns, .kind = item_kind::action, .action = action, .context = context});
}

void headless_on_present(headless_present_listener listener, void* context) {
  hl.listener = listener;
  hl.listener_context = context;
}

uint64_t headless_next_scheduled_ns() {
  return hl.timeline.empty() ? UINT64_MAX : hl.timeline.front().t_ns;
}

uint32_t headless_present_count() { return hl.presents; }

uint32_t headless_wait_count() { return hl.waits; }

const std::string& headless_offered_setting() { return hl.offered; }

void headless_reset() {
  hl.timeline.clear();
  hl.next_order = 0;
  hl.listener = nullptr;
  hl.listener_context = nullptr;
  hl.presents = 0;
  hl.waits = 0;
  hl.offered.clear();
}

}  // namespace pc
