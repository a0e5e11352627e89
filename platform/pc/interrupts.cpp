// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/interrupts.h>

#include <algorithm>
#include <vector>

#include <tarvelin/display.h>
#include <tarvelin/time_source.h>
#include "interrupts_internal.h"
#include "pc_internal.h"

namespace pc {

namespace {

// An idle wait on the real clock still looks up this often, whatever the
// display; the window's wait looks for signals more often by itself.
constexpr uint64_t IDLE_REAL_WAKE_NS = 1000000000;

struct interrupt_state {
  int16_t disabled = 0;      // the program's cli depth; delivery waits while it is above zero
  bool delivering = false;   // a safe point is delivering: what runs is at interrupt time
  uint16_t empty_polls = 0;  // polls in a row that found nothing, with nothing else between
  uint64_t arrivals = 0;     // input events and program clock interrupts delivered so far
  uint64_t marks_seen = 0;   // the display's count of changes when last looked at
};

interrupt_state irq;

enum class item_kind : uint8_t { input, action };

struct scheduled_item {
  uint64_t t_ns = 0;                  // due time, nanoseconds of the time source
  uint64_t order = 0;                 // keeps items of equal time in the order they were scheduled
  item_kind kind = item_kind::input;  // delivered as input, or run as an action
  input_event input = {};             // the event an input item delivers
  platform_action action = nullptr;   // what an action item runs; null for input
  void* context = nullptr;            // passed back to the action
};

struct schedule_state {
  std::vector<scheduled_item> timeline;  // sorted by (t_ns, order)
  uint64_t next_order = 0;               // order of the next item scheduled, ties kept in order
};

schedule_state script;

void schedule(scheduled_item item) {
  item.order = script.next_order++;
  const auto at = std::upper_bound(script.timeline.begin(), script.timeline.end(), item,
                                   [](const scheduled_item& a, const scheduled_item& b) {
                                     return a.t_ns != b.t_ns ? a.t_ns < b.t_ns : a.order < b.order;
                                   });
  script.timeline.insert(at, item);
}

bool front_due() {
  return !script.timeline.empty() && script.timeline.front().t_ns <= time_now_ns();
}

// Runs due actions up to the first due input; true if an input is due next.
// A due input stops them: what comes after it waits for its delivery.
bool run_actions_before_input() {
  while (front_due()) {
    if (script.timeline.front().kind == item_kind::input) return true;
    const scheduled_item item = script.timeline.front();
    script.timeline.erase(script.timeline.begin());
    item.action(item.context);
  }
  return false;
}

// Scripted input first, then the display's own.
bool next_input(input_event* event) {
  if (run_actions_before_input()) {
    *event = script.timeline.front().input;
    script.timeline.erase(script.timeline.begin());
    return true;
  }
  return display_next_input(event);
}

void deliver_input() {
  input_event event{};
  while (next_input(&event)) {
    ++irq.arrivals;
    switch (event.kind) {
      case input_kind::mouse:
        board.mouse_deliver(event.x, event.y, event.buttons);
        break;
      case input_kind::key:
        board.key_push(event.key);
        break;
      case input_kind::quit:
        // Closing the window ends the program as "EXIT" would.
        board.exit(0);
        break;
      case input_kind::ctrl_break:
        board.raise_ctrlbreak();
        break;
    }
  }
}

// Blocks until input or a program clock interrupt has been delivered. What
// else falls due meanwhile (a present, a screenshot) is handled at its moment
// without ending the wait, so observers never change how long it lasts.
void idle_wait() {
  const uint64_t arrivals = irq.arrivals;
  while (irq.arrivals == arrivals) {
    const uint64_t now = time_now_ns();
    uint64_t until = platform_next_due_ns();
    if (!time_is_virtual()) {
      until = std::min(until, now + IDLE_REAL_WAKE_NS);
    } else if (until == UINT64_MAX) {
      // Nothing is scheduled: no input can ever come, and no time need pass.
      return;
    }
    if (until > now) display_wait_until(until);
    safe_point();
  }
}

// Drawing ends a streak of empty polls, unless it happened at interrupt
// time: the display counts its changes, and what a delivery changed is
// taken as seen when it ends.
void note_drawing() {
  const uint64_t marks = display_mark_count();
  if (marks == irq.marks_seen) return;
  irq.marks_seen = marks;
  if (!irq.delivering) irq.empty_polls = 0;
}

void set_disabled(int16_t depth) {
  const bool was = irq.disabled > 0;
  irq.disabled = depth;
  if (was != (depth > 0)) board.timer_mask(depth > 0);
}

}  // namespace

void interrupts_disable() { set_disabled(int16_t(irq.disabled + 1)); }

void interrupts_enable() {
  if (irq.disabled > 0) set_disabled(int16_t(irq.disabled - 1));
}

bool interrupts_enabled() { return irq.disabled == 0; }

uint16_t interrupts_save_disable() {
  const uint16_t saved = uint16_t(irq.disabled);
  set_disabled(int16_t(irq.disabled + 1));
  return saved;
}

void interrupts_restore(uint16_t saved) { set_disabled(int16_t(saved)); }

void safe_point() {
  note_drawing();
  if (irq.disabled > 0 || irq.delivering) return;
  // What runs here runs "at interrupt time": it is not interrupted itself.
  irq.delivering = true;
  board.service_terminate();
  deliver_input();  // and the scheduled actions, in time order
  if (board.timer_service()) ++irq.arrivals;
  board.service_ctrlbreak();
  display_present_if_due();
  irq.marks_seen = display_mark_count();
  irq.delivering = false;
}

bool platform_at_interrupt_time() { return irq.delivering; }

uint64_t platform_next_due_ns() {
  return std::min(
      {board.timer_next_due_ns(), display_present_due_ns(), platform_next_scheduled_ns()});
}

void platform_at_input(uint64_t t_ns, const input_event& event) {
  schedule({.t_ns = t_ns, .kind = item_kind::input, .input = event});
}

void platform_at_action(uint64_t t_ns, platform_action action, void* context) {
  schedule({.t_ns = t_ns, .kind = item_kind::action, .action = action, .context = context});
}

uint64_t platform_next_scheduled_ns() {
  return script.timeline.empty() ? UINT64_MAX : script.timeline.front().t_ns;
}

void platform_block_until(uint64_t deadline_ns) {
  const uint64_t until = std::min(deadline_ns, platform_next_due_ns());
  // A signal caught just before the wait would otherwise wait out the
  // deadline; while delivery is held back, the wait must not turn into a spin.
  if (until <= time_now_ns() || (board.signal_pending() && irq.disabled == 0)) return;
  display_wait_until(until);
}

void platform_busy_until(uint64_t t_ns) {
  if (!time_is_virtual() || t_ns <= time_now_ns()) return;
  time_advance_to(t_ns);
  run_actions_before_input();
}

void wait_for_interrupt() {
  if (irq.disabled > 0) return;  // nothing can arrive; the caller's loop must not hang here
  // Without anything scheduled a busy-wait loop still must not spin: a long
  // wait ends at the first input.
  platform_block_until(time_now_ns() + 1000000000u);
  safe_point();
}

void platform_poll_found_nothing() {
  note_drawing();
  if (irq.delivering || irq.disabled > 0) return;
  if (++irq.empty_polls < PLATFORM_IDLE_POLLS) return;
  idle_wait();
  irq.empty_polls = 0;
}

void platform_activity() {
  if (!irq.delivering) irq.empty_polls = 0;
}

void interrupts_reset() {
  irq = {};
  irq.marks_seen = display_mark_count();
  script.timeline.clear();
  script.next_order = 0;
}

}  // namespace pc
