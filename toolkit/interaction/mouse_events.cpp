// SPDX-License-Identifier: GPL-2.0-or-later
// The toolkit's event routine for the driver: it tracks the mouse buttons,
// passes each event to the two event slots and reports the presses and
// releases that a nested call could not pass on. Also the exit and Ctrl-Break
// handlers that take the routine away from the driver again.
#include <tarvelin/graphics.h>
#include <tarvelin/mouse_driver.h>
#include <tarvelin/runtime.h>
#include "mouse_internal.h"

mouse_handler_state mouse_handler;

namespace {

constexpr uint16_t DRIVER_POSITION = 0x03;
constexpr uint16_t DRIVER_SWAP_ROUTINE = 0x14;

constexpr int16_t ALL_EVENTS = 127;
constexpr int16_t EVENT_MOVED = 1;
// Keeps the moved bit and the bits above the seven event bits.
constexpr int16_t EVENT_KEEP_MOVED = int16_t(0xFF81);

struct button_bits {
  int16_t held;     // button state bit
  int16_t press;    // driver event bit for going down
  int16_t release;  // driver event bit for coming up
};
constexpr button_bits BUTTONS[3] = {{1, 2, 4}, {2, 8, 16}, {4, 32, 64}};

constexpr char CTRLBREAK_MESSAGE[] =
    "\r\n\nTARVELIN: Ctrl-Break pressed!!!\r\nThe mouse handler that was installed by "
    "mouse_defevent() has been removed.\r\n\n";

pc::mouse_event_routine swap_routine(pc::mouse_event_routine routine, int16_t mask,
                                     int16_t* old_mask) {
  pc::mouse_regs regs = {DRIVER_SWAP_ROUTINE, 0, uint16_t(mask), 0, nullptr, routine};
  pc::mouse_driver(regs);
  if (old_mask != nullptr) *old_mask = int16_t(regs.cx);
  return regs.routine;
}

// The slot routines read the event variables afresh: a nested call may have
// changed them while slot 1 ran.
void dispatch(bool mask_slot0) {
  mouse_handler_state& h = mouse_handler;
  const mouse_event_slot& buttons = h.slots[1];
  if ((buttons.mask & h.event) != 0 && buttons.routine != nullptr)
    buttons.routine(h.event, h.state, h.x, h.y);
  const mouse_event_slot& application = h.slots[0];
  if ((application.mask & h.event) != 0 && application.routine != nullptr)
    application.routine(mask_slot0 ? int16_t(h.event & application.mask) : h.event, h.state, h.x,
                        h.y);
}

int16_t driver_buttons() {
  pc::mouse_regs regs = {DRIVER_POSITION, 0, 0, 0, nullptr, nullptr};
  pc::mouse_driver(regs);
  return int16_t(regs.bx);
}

}  // namespace

void mouse_defevent(int16_t slot, int16_t mask, mouse_slot_routine routine) {
  if (slot == 0 || slot == 1) mouse_handler.slots[slot] = {routine, mask};
  mouse_install_handler();
}

void mouse_install_handler() {
  int16_t old_mask = 0;
  pc::mouse_event_routine old = swap_routine(mouse_event_handler, ALL_EVENTS, &old_mask);
  // A second installation gets the toolkit's own routine back; the one kept
  // for the exit must stay the driver's original.
  if (mouse_handler.installed != 0) return;
  mouse_handler.previous_routine = old;
  mouse_handler.previous_mask = old_mask;
  mouse_handler.installed = 1;
  pc::rt_atexit(mouse_restore_handler);
  pc::rt_set_ctrlbreak(mouse_ctrlbreak);
}

void mouse_restore_handler() {
  if (mouse_handler.installed == 0) return;
  swap_routine(mouse_handler.previous_routine, mouse_handler.previous_mask, nullptr);
}

void mouse_ctrlbreak() {
  _gmessage(CTRLBREAK_MESSAGE);
  pc::rt_exit(255);  // the exit handlers give the driver its routine back
}

void mouse_event_handler(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  mouse_handler_state& h = mouse_handler;
  h.event = int16_t(ax);
  h.state = int16_t(bx);
  h.x = int16_t(cx);
  h.y = int16_t(dx);
  // A call that arrives while another runs only leaves its values behind; the
  // running call's resynchronisation reports what it changed.
  if (h.nesting++ != 0) {
    --h.nesting;
    return;
  }

  for (const button_bits& b : BUTTONS) {
    if ((h.event & b.press) != 0) h.tracked |= b.held;
    if ((h.event & b.release) != 0) h.tracked &= int16_t(~b.held);
  }

  // A bare move with one button in a state the handler has not seen: report
  // that button's release first, the resynchronisation below sends the rest.
  int16_t held = int16_t(h.state & 7);
  if (h.event == EVENT_MOVED && held != h.tracked) {
    int16_t d = int16_t(held ^ h.tracked);
    for (const button_bits& b : BUTTONS)
      if (d == b.held) h.event = b.release;
  }

  dispatch(true);

  for (;;) {
    h.state = driver_buttons();
    held = int16_t(h.state & 7);
    if (held == h.tracked) break;
    h.event = int16_t(h.event & EVENT_KEEP_MOVED);
    for (const button_bits& b : BUTTONS) {
      if (((held ^ h.tracked) & b.held) == 0) continue;
      h.tracked ^= b.held;
      h.event |= (held & b.held) != 0 ? b.press : b.release;
    }
    dispatch(false);
  }

  --h.nesting;
}
