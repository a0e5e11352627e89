// SPDX-License-Identifier: GPL-2.0-or-later
// The button machinery's state and the helpers its source files share.
#pragma once

#include <cstdint>

#include <tarvelin/buttons.h>
#include <tarvelin/graphics.h>

constexpr int16_t BUTTON_QUEUE_SIZE = 50;
constexpr uint16_t BUTTON_GUARD_WORD = 0x2A2A;
constexpr int16_t BUTTON_XOR_STACK_SIZE = 16;

struct button_queue_entry {
  int16_t handle = 0;  // the button's handle, 0 none, -1 a marker
  int16_t code = 0;    // the event code
};

struct button_machinery {
  button_record* table = nullptr;  // button_table: count records, allocated by button_init
  int16_t count = 0;               // button_count
  uint8_t* stack = nullptr;        // event stack block, guard word at its lowest address
  uint16_t stack_size = 0;         // bytes of the event stack, guard word not counted
  uint8_t* buffer = nullptr;       // scratch buffer, guard word behind it
  uint16_t buffer_size = 0;        // bytes of the scratch buffer, guard word not counted
  const pointer_shape* saved_shape = nullptr;     // the shape before a button's own, or null
  int16_t xor_stack[BUTTON_XOR_STACK_SIZE] = {};  // saved XOR modes, last in first out
  int16_t xor_depth = 0;                          // XOR modes on that stack
  int16_t hot = -1;    // button_hot: index of the button under the pointer, -1 none
  int16_t armed = -1;  // button_armed: index of the button a press went down on, -1 none
  uint16_t held = 0;   // button_held: driver event bits of the held mouse buttons
  button_queue_entry queue[BUTTON_QUEUE_SIZE] = {};  // the ring of button events
  int16_t read_index = 0;                            // next entry button_event takes
  int16_t write_index = 0;                           // next entry button_post fills
  // The freeze counter and whether its resume must look at the table; the
  // drawing guard reaches both through gstate without a call.
  button_freeze_state frozen;
};

// Not "buttons": a program of the toolkit may well name its own so.
extern button_machinery button_data;

constexpr char BUTTON_MESSAGE_NOT_ACTIVE[] =
    "\r\n\nTARVELIN: call button_init() to enable button machinery\r\n\n";

int16_t button_check_handle(int16_t handle);
void button_save_xor();
void button_restore_xor();
void button_mouse_event(int16_t event, int16_t state, int16_t x, int16_t y);
void button_track_pointer();
void button_post(int16_t index, int16_t code, button_callback callback);
void button_set_pointer(button_record* record);
void button_restore_pointer();

// Fatal "call button_init()" message unless the machinery has been started.
void button_require_active();

// Back to the values at program start, freeing the table (tests).
void button_reset_state();
