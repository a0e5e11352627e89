// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse layer: the driver found and reset, the pointer shown, hidden,
// placed and shaped, and the toolkit's event handler that passes each driver
// event to two event slots (slot 1 the button machinery, slot 0 the
// application). mouse_active itself lives in gstate.
//
//   mouse.cpp          mouse_init and the driver calls
//   mouse_shapes.cpp   the predefined pointer shapes
//   mouse_events.cpp   mouse_defevent, the event handler, exit and Ctrl-Break
#pragma once

#include <cstdint>

// 16 rows of screen mask (AND) and cursor mask (XOR), bit 15 leftmost, then
// the hot spot. The 32 mask words are the block driver function 9 takes.
struct pointer_shape {
  uint16_t screen_mask[16];  // ANDed with the screen, one word a row
  uint16_t cursor_mask[16];  // then XORed into it
  int16_t hot_x, hot_y;      // the pixel that is the position, from the top-left corner
};

extern const pointer_shape mouse_predefined_shapes[7];

// The driver's event bits: the mask of mouse_defevent and the event a slot
// routine is given.
constexpr int16_t MOUSE_EV_MOVED = 0x01;
constexpr int16_t MOUSE_EV_PRESS_LEFT = 0x02;
constexpr int16_t MOUSE_EV_RELEASE_LEFT = 0x04;
constexpr int16_t MOUSE_EV_PRESS_RIGHT = 0x08;
constexpr int16_t MOUSE_EV_RELEASE_RIGHT = 0x10;
constexpr int16_t MOUSE_EV_PRESS_MIDDLE = 0x20;
constexpr int16_t MOUSE_EV_RELEASE_MIDDLE = 0x40;
constexpr int16_t MOUSE_EV_ALL = 0x7F;

using mouse_slot_routine = void (*)(int16_t event, int16_t state, int16_t x, int16_t y);

int16_t mouse_init();
void mouse_on();
void mouse_off();
int16_t mouse_position(float* x, float* y);
void mouse_goto(float x, float y);
int16_t mouse_screenpos(int16_t* x, int16_t* y);
void mouse_screengoto(int16_t x, int16_t y);
void mouse_screenrange(int16_t left, int16_t top, int16_t right, int16_t bottom);
void mouse_textcursor(int16_t type, uint16_t screen_mask, uint16_t cursor_mask);
void mouse_shape(int16_t n);
void mouse_setshape(const pointer_shape* shape);
const pointer_shape* mouse_getshape();
void mouse_exit();

// --- the event handler --------------------------------------------------------

void mouse_defevent(int16_t slot, int16_t mask, mouse_slot_routine routine);
