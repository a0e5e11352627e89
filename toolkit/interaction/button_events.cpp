// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstring>

#include <tarvelin/graphics.h>
#include <tarvelin/interrupts.h>
#include "buttons_internal.h"
#include "mouse_internal.h"

namespace {

// Turns mouse events into presses, releases and pointer shape changes, and queues the resulting
// button events for the program. A mouse event first settles which button is hot, then applies its
// press and release bits to that button, or to the armed one when none is hot. Button events go
// through button_post, which stores them in a ring and calls the button's callback; button_event
// later takes them out. The event path and the main line share button_data, so posting to the ring
// and the main line's hover disable interrupts.
constexpr char MESSAGE_STACK_OVERFLOW[] =
    "\r\n\nTARVELIN: button stack overflow - increase stack_size in button_init()!\r\n\n";

constexpr uint16_t EVENT_PRESS_BITS = 0x2A;
constexpr uint16_t EVENT_RELEASE_BITS = 0x54;

// Edges count as inside. The record keeps the face in its raised position, so a sunk button is
// still tested where it stood before it moved.
bool lies_on(const button_record& r, int16_t x, int16_t y) {
  return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

// Inside the freeze the drawing routine only records what is due; the resume
// draws it at once, or at the end of the outermost freeze.
void go_down(int16_t index) {
  button_record& r = button_data.table[index];
  button_freeze(1);
  r.status |= BUTTON_DOWN;
  button_data.frozen.scan_due = true;
  button_draw_down(&r, r.press_mask, 0);
  button_freeze(0);
}

// The caller picks the mask: sliding off passes press_mask again, since the same XOR twice gives
// back the old colours, while a real release passes release_mask.
void go_up(int16_t index, uint8_t mask) {
  button_record& r = button_data.table[index];
  button_freeze(1);
  r.status &= uint16_t(~BUTTON_DOWN);
  button_data.frozen.scan_due = true;
  button_draw_up(&r, mask, 0);
  button_freeze(0);
}

// Which button is under the pointer at (x, y). At event time a pending mask
// of the hot button is drawn and a disabled button under the pointer hides
// those behind it; the main line does neither.
void hover(int16_t x, int16_t y, bool event_time) {
  if (button_data.hot >= 0) {
    button_record& r = button_data.table[button_data.hot];
    if (lies_on(r, x, y)) {
      if (event_time && (r.status & BUTTON_PENDING_MASK))
        button_invert(int16_t(button_data.hot + 1), 0, 0);
    } else {
      const int16_t old = button_data.hot;
      button_data.hot = -1;
      r.status &= uint16_t(~BUTTON_POINTER_DEFERRED);
      if (!(r.status & BUTTON_DISABLED)) {
        button_restore_pointer();
        button_post(old, BUTTON_EV_LEAVE, r.callback);
        if ((r.status & BUTTON_DOWN) && !(r.status & BUTTON_LATCHED)) {
          go_up(old, r.press_mask);
          // Armed means pressed, then left without a release; coming back over this button presses
          // it again at the end of hover.
          button_data.armed = old;
          button_post(old, BUTTON_EV_UP, r.callback);
        }
      }
      if (r.status & BUTTON_PENDING_MASK) button_invert(int16_t(old + 1), 0, 0);
    }
  }
  if (button_data.hot != -1) return;

  for (int16_t i = 0; i < button_data.count; ++i) {
    button_record& r = button_data.table[i];
    if (!(r.status & BUTTON_IN_USE) || !lies_on(r, x, y)) continue;
    if (r.status & BUTTON_DISABLED) {
      if (event_time) return;
      continue;
    }
    button_data.hot = i;
    // A button entered with one of its mouse buttons already held, and not armed, gets its pointer
    // shape only once they are released, in press_and_release.
    if ((r.mouse_mask & button_data.held) && i != button_data.armed)
      r.status |= BUTTON_POINTER_DEFERRED;
    else
      button_set_pointer(&r);
    button_post(i, BUTTON_EV_ENTER, r.callback);
    if (i == button_data.armed && !(r.status & BUTTON_DOWN)) {
      go_down(i);
      button_data.armed = -1;
      button_post(i, BUTTON_EV_DOWN, r.callback);
    }
    return;
  }
}

void press_and_release(int16_t event) {
  const int16_t hot = button_data.hot;
  button_record& r = button_data.table[hot];
  const uint16_t e = uint16_t(event) & r.mouse_mask;
  if (e & EVENT_PRESS_BITS) {
    button_post(hot, int16_t(e & EVENT_PRESS_BITS), r.callback);
    if (!(r.status & BUTTON_DOWN)) {
      go_down(hot);
      button_post(hot, BUTTON_EV_DOWN, r.callback);
    }
    return;
  }
  const int16_t release = int16_t(e & EVENT_RELEASE_BITS);
  button_post(hot, release, r.callback);
  // The held bits already show the state after this event, so a button that accepts left and right
  // stays down until both are up.
  const bool none_held = (r.mouse_mask & button_data.held) == 0;
  if ((r.status & BUTTON_DOWN) && !(r.status & BUTTON_LATCHED) && none_held) {
    go_up(hot, r.release_mask);
    button_post(hot, BUTTON_EV_UP, r.callback);
    // The click code is the release bit moved up a byte: left 0x04 becomes 0x0400, which is
    // BUTTON_EV_CLICK_LEFT.
    button_post(hot, int16_t(release << 8), r.callback);
  }
  if ((r.status & BUTTON_POINTER_DEFERRED) && none_held) {
    r.status &= uint16_t(~BUTTON_POINTER_DEFERRED);
    button_set_pointer(&r);
  }
}

// Reports a release while no button is hot to the armed one, with handle 0 because button_post
// adds one to index -1. It stays armed while a mouse button it accepts is still held.
void release_outside(int16_t event) {
  if (button_data.armed < 0) return;
  const button_record& armed = button_data.table[button_data.armed];
  if (uint16_t(event) & armed.mouse_mask)
    button_post(-1, int16_t(event & EVENT_RELEASE_BITS), armed.callback);
  if ((armed.mouse_mask & button_data.held) == 0) button_data.armed = -1;
}

}  // namespace

// Runs at the safe points on the main stack, so it cannot overflow the event
// stack; the guard word test stays for the machinery's contract.
void button_mouse_event(int16_t event, int16_t state, int16_t x, int16_t y) {
  uint16_t held = 0;
  if (state & 1) held |= 0x06;
  if (state & 2) held |= 0x18;
  if (state & 4) held |= 0x60;
  // Set before hover and press_and_release, which both read it; state 3, left and right, gives
  // 0x1E.
  button_data.held = held;

  hover(x, y, true);
  if (button_data.hot >= 0 && (uint16_t(event) & button_data.table[button_data.hot].mouse_mask))
    press_and_release(event);
  if (button_data.hot == -1 && (event & EVENT_RELEASE_BITS)) release_outside(event);

  if (button_data.stack != nullptr) {
    uint16_t guard;
    std::memcpy(&guard, button_data.stack, sizeof guard);
    if (guard != BUTTON_GUARD_WORD) _gmessage(MESSAGE_STACK_OVERFLOW);
  }
}

void button_track_pointer() {
  float wx, wy;
  mouse_position(&wx, &wy);
  const int16_t x = int16_t(_gdevx(wx) + gstate.vp_left);
  const int16_t y = int16_t(_gdevy(wy) + gstate.vp_top);
  // No mouse event may change the hot and armed buttons in between.
  const uint16_t saved = pc::interrupts_save_disable();
  hover(x, y, false);
  pc::interrupts_restore(saved);
}

void button_post(int16_t index, int16_t code, button_callback callback) {
  const int16_t handle = int16_t(index + 1);
  const int16_t n =
      int16_t(button_data.write_index + 1 == BUTTON_QUEUE_SIZE ? 0 : button_data.write_index + 1);

  uint16_t saved = pc::interrupts_save_disable();
  // One slot stays unused so that a full ring differs from an empty one, where the indexes are
  // equal: 50 slots hold 49 events.
  const bool queued = n != button_data.read_index;
  if (queued) {
    button_data.queue[n] = {handle, code};
    button_data.write_index = n;
  } else {
    // The newest entry gives way to the overflow mark; the event is lost to the queue, but its
    // callback below still runs.
    button_data.queue[button_data.write_index] = {-1, BUTTON_EV_OVERFLOW};
  }
  pc::interrupts_restore(saved);

  if (callback == nullptr) return;
  if (callback(handle, code) != 0 || !queued) return;
  saved = pc::interrupts_save_disable();
  // A zero from the callback withdraws the event. If it is still the newest, the index steps back,
  // from 0 to 49.
  if (button_data.write_index == n)
    button_data.write_index = int16_t(n == 0 ? BUTTON_QUEUE_SIZE - 1 : n - 1);
  else
    button_data.queue[n] = {-1, 0};  // events posted by the callback stay behind it
  pc::interrupts_restore(saved);
}

// An empty queue gives handle 0 and code 0; handle -1 marks an overflow or an entry withdrawn
// after its callback.
int16_t button_event(int16_t* code) {
  button_require_active();
  if (button_data.read_index == button_data.write_index) {
    // Asked again and again with nothing new, the platform waits for input.
    pc::platform_poll_found_nothing();
    if (button_data.read_index == button_data.write_index) {
      *code = 0;
      return 0;
    }
  }
  pc::platform_activity();
  const int16_t next =
      int16_t(button_data.read_index + 1 == BUTTON_QUEUE_SIZE ? 0 : button_data.read_index + 1);
  const button_queue_entry entry = button_data.queue[next];
  button_data.read_index = next;
  *code = entry.code;
  return entry.handle;
}

void button_set_pointer(button_record* record) {
  // A shape already saved is the one to return to, so a second call must not replace it with a
  // button's own.
  if (record->pointer == 0 || button_data.saved_shape != nullptr) return;
  button_data.saved_shape = mouse_getshape();
  const button_pointer v = record->pointer;
  if ((v >> 16) == 0 && (v & 0xFFFF) != 0xFFFF)
    mouse_shape(int16_t(v & 0xFFFF));
  else
    mouse_setshape(reinterpret_cast<const pointer_shape*>(v));
}

void button_restore_pointer() {
  if (button_data.saved_shape == nullptr) return;
  mouse_setshape(button_data.saved_shape);
  button_data.saved_shape = nullptr;
}
