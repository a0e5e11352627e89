// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse layer's state and what only the toolkit calls of it.
#pragma once

#include <cstdint>

#include <tarvelin/mouse.h>

using pointer_moved_routine = void (*)();

struct mouse_state {
  int16_t mouse_buttons = 0;  // buttons reported by the reset; 0 = no mouse
  pointer_moved_routine pointer_moved_hook = nullptr;  // called by mouse_goto after a move
  const pointer_shape* current_shape = &mouse_predefined_shapes[0];  // the shape last set
  int16_t exit_registered = 0;  // non-zero once mouse_exit is registered to run at exit
};
// Not "mouse": a program of the toolkit may well name its own so.
extern mouse_state mouse_data;

constexpr char MOUSE_MESSAGE_NO_DRIVER[] =
    "\r\n\nTARVELIN: mouse driver not active or not available\r\n\n";

struct mouse_event_slot {
  mouse_slot_routine routine = nullptr;  // called for the events in mask; null none
  int16_t mask = 0;                      // driver event bits the routine is called for
};

struct mouse_handler_state {
  mouse_event_slot slots[2] = {};  // 1 the button machinery, 0 the application
  int16_t installed = 0;           // non-zero while the driver calls mouse_event_handler
  // The driver's event routine and mask before ours, given back on the way out.
  void (*previous_routine)(uint16_t, uint16_t, uint16_t, uint16_t) = nullptr;
  int16_t previous_mask = 0;
  int16_t event = 0;  // the event being handled: driver event bits
  int16_t state = 0;  // its mouse button state, bit value 1 left, 2 right, 4 middle
  int16_t x = 0;      // its pointer position, screen pixels
  int16_t y = 0;
  int16_t tracked = 0;  // mouse buttons down as far as the handler has seen
  int16_t nesting = 0;  // calls of the handler running
};
extern mouse_handler_state mouse_handler;

void mouse_event_handler(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);
void mouse_install_handler();
void mouse_restore_handler();
void mouse_ctrlbreak();

// Back to the values at program start (tests).
void mouse_reset_state();
