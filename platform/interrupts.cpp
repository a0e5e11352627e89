#include "platform/interrupts.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/mouse_driver.h"
#include "platform/pc_timer.h"
#include "platform/runtime.h"
#include "platform/time_source.h"

namespace pc {

namespace {

struct interrupt_state {
  int16_t disabled = 0;  // cli depth; delivery waits while it is above zero
};

interrupt_state irq;

void deliver_input() {
  input_event event{};
  while (display_next_input(&event)) {
    switch (event.kind) {
      case input_kind::mouse:
        mouse_driver_deliver(event.x, event.y, event.buttons);
        break;
      case input_kind::key:
        rt_key_push(event.key);
        break;
      case input_kind::quit:
        // Closing the window ends the program as "EXIT" would.
        rt_exit(0);
      case input_kind::ctrl_break:
        rt_raise_ctrlbreak();
        break;
    }
  }
}

}  // namespace

void interrupts_disable() { ++irq.disabled; }

void interrupts_enable() {
  if (irq.disabled > 0) --irq.disabled;
}

bool interrupts_enabled() { return irq.disabled == 0; }

uint16_t interrupts_save_disable() {
  const uint16_t saved = uint16_t(irq.disabled);
  ++irq.disabled;
  return saved;
}

void interrupts_restore(uint16_t saved) { irq.disabled = int16_t(saved); }

void safe_point() {
  if (irq.disabled > 0) return;
  // What runs here runs "at interrupt time": it is not interrupted itself.
  ++irq.disabled;
  rt_service_terminate();
  deliver_input();  // a scripted display also runs its scheduled actions, in time order
  pc_timer_service();
  rt_service_ctrlbreak();
  display_present_if_due();
  --irq.disabled;
}

uint64_t platform_next_due_ns() {
  return std::min({pc_timer_next_due_ns(), display_present_due_ns(), display_next_scheduled_ns()});
}

void platform_block_until(uint64_t deadline_ns) {
  const uint64_t until = std::min(deadline_ns, platform_next_due_ns());
  // A signal caught just before the wait would otherwise wait out the
  // deadline; while delivery is held back, the wait must not turn into a spin.
  if (until <= time_now_ns() || (rt_signal_pending() && irq.disabled == 0)) return;
  display_wait_until(until);
}

void wait_for_interrupt() {
  if (irq.disabled > 0) return;  // nothing can arrive; the caller's loop must not hang here
  // Without anything scheduled a busy-wait loop still must not spin: a long
  // wait ends at the first input.
  platform_block_until(time_now_ns() + 1000000000u);
  safe_point();
}

}  // namespace pc
