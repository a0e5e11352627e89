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
  uint16_t screen_mask[16];
  uint16_t cursor_mask[16];
  int16_t hot_x, hot_y;
};

extern const pointer_shape mouse_predefined_shapes[7];

using pointer_moved_routine = void (*)();
using mouse_slot_routine = void (*)(int16_t event, int16_t state, int16_t x, int16_t y);

struct mouse_state {
  int16_t mouse_buttons;                     // buttons reported by the reset; 0 = no mouse
  pointer_moved_routine pointer_moved_hook;  // called by mouse_goto after a move
  const pointer_shape* current_shape;        // the shape last set
  int16_t exit_registered;                   // mouse_exit registered at exit
};
extern mouse_state mouse;

constexpr char MOUSE_MESSAGE_NO_DRIVER[] =
    "\r\n\nTARVELIN: mouse driver not active or not available\r\n\n";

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

struct mouse_event_slot {
  mouse_slot_routine routine;
  int16_t mask;
};

struct mouse_handler_state {
  mouse_event_slot slots[2];
  int16_t installed;
  void (*previous_routine)(uint16_t, uint16_t, uint16_t, uint16_t);
  int16_t previous_mask;
  int16_t event, state, x, y;  // the event being handled
  int16_t tracked;             // mouse buttons down as far as the handler has seen
  int16_t nesting;             // calls of the handler running
};
extern mouse_handler_state mouse_handler;

void mouse_defevent(int16_t slot, int16_t mask, mouse_slot_routine routine);
void mouse_event_handler(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);
void mouse_install_handler();
void mouse_restore_handler();
void mouse_ctrlbreak();

// Back to the values at program start (tests).
void mouse_reset_state();
