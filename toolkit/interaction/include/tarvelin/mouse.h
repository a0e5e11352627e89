// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse layer: the driver found and reset, the pointer shown, hidden,
// placed and shaped, and the toolkit's event handler that passes each driver
// event to two event slots (slot 1 the button machinery, slot 0 the
// application). mouse_active itself lives in gstate. The calls that need the
// mouse are fatal before mouse_init (the toolkit's message, exit status 255).
#pragma once

#include <cstdint>

// 16 rows of screen mask (AND) and cursor mask (XOR), bit 15 leftmost, then
// the hot spot. The 32 mask words are the block driver function 9 takes.
struct pointer_shape {
  uint16_t screen_mask[16];  // ANDed with the screen, one word a row
  uint16_t cursor_mask[16];  // then XORed into it
  int16_t hot_x, hot_y;      // the pixel that is the position, from the top-left corner
};

// The shapes mouse_shape selects by number: 0 the white arrow with a black
// outline (the shape at start), 1 a thin white cross, 2 a thin inverting
// cross, 3 a white cross with a black border, 4 a black cross with a white
// border, 5 a black hand with the finger up, 6 a white hand pointing to the
// top left. The crosses' hot spot is their middle, the hands' the fingertip.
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

// A slot's routine, called at event time: the driver's event bits, the
// buttons held (bit value 1 left, 2 right, 4 middle) and the pointer's
// position in screen pixels. It must not draw.
using mouse_slot_routine = void (*)(int16_t event, int16_t state, int16_t x, int16_t y);

// Resets the driver after ginit, confines the pointer to the viewport, puts
// it in its middle and shows it; gives the mouse back at exit. Returns the
// number of mouse buttons; fatal without a mouse.
int16_t mouse_init();
// Shows or hides the pointer; the driver counts, so each mouse_off needs a
// mouse_on.
void mouse_on();
void mouse_off();
// The pointer's position in world coordinates into *x and *y; returns the
// buttons held, bit value 1 left, 2 right, 4 middle.
int16_t mouse_position(float* x, float* y);
// Moves the pointer to the world point (x, y); the buttons see the move at
// once (their enter and leave events are posted on the main line).
void mouse_goto(float x, float y);
// The same two in absolute screen pixels; mouse_screengoto does not tell
// the buttons.
int16_t mouse_screenpos(int16_t* x, int16_t* y);
void mouse_screengoto(int16_t x, int16_t y);
// Confines the pointer to these absolute screen pixels, inclusive.
void mouse_screenrange(int16_t left, int16_t top, int16_t right, int16_t bottom);
// The text mode's pointer (driver function 0Ah: type 0 a software pointer
// whose masks AND and XOR the character cell, 1 the hardware cursor). The
// screen here is never in a text mode, so nothing shows of it.
void mouse_textcursor(int16_t type, uint16_t screen_mask, uint16_t cursor_mask);
// The predefined shape n (0..6, above); any other n changes nothing.
void mouse_shape(int16_t n);
// A shape of the program's own, which must outlive its use.
void mouse_setshape(const pointer_shape* shape);
// The shape last set.
const pointer_shape* mouse_getshape();
// Resets the driver and stops managing the pointer (at exit, by itself).
void mouse_exit();

// --- the event handler --------------------------------------------------------

// Installs routine (null: none) in slot 0, the application's, or 1, the
// button machinery's, for the driver events in mask (MOUSE_EV_ bits). The
// toolkit's handler then owns the driver's event routine, gives it back at
// exit, and ends the program on Ctrl-Break.
void mouse_defevent(int16_t slot, int16_t mask, mouse_slot_routine routine);
