// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse driver, called like interrupt 33h: a function number in ax, the
// other registers as the function needs them.
//
// Functions: 0 reset, 1 show, 2 hide (counted), 3 position and buttons,
// 4 set position, 7 and 8 ranges, 9 graphics pointer shape, 0Ah text pointer,
// 14h swap the event routine. The position and buttons come from the display
// (headless: from events posted by a test or a script); the pointer is a
// software pointer composited by the display.
#pragma once

#include <cstdint>

namespace pc {

// The event routine the driver calls at event time: event bits, button
// state, x and y in screen pixels.
using mouse_event_routine = void (*)(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);

struct mouse_regs {
  uint16_t ax, bx, cx, dx;
  const uint16_t* es_dx;        // function 9: the 32 mask words
  mouse_event_routine routine;  // function 14h: in and out
};

void mouse_driver(mouse_regs& regs);

// Functions 1 and 2 without the registers: every drawing call hides and
// shows the pointer, so these are the driver's hot path.
void mouse_driver_show();
void mouse_driver_hide();

// Whether a pointing device is there (replaces the interrupt vector test).
bool mouse_driver_present();
void mouse_driver_set_present(bool present);  // tests: a PC without a mouse

// At safe points: turns one display input event into driver state and calls
// the event routine as the driver would at interrupt time.
void mouse_driver_deliver(int16_t x, int16_t y, uint8_t buttons);

}  // namespace pc
