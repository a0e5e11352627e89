// On-screen buttons: a table of records in absolute screen pixels, drawn
// raised or flat, pressed and released by mouse events at event time, with a
// ring queue of button events and deferred drawing under a freeze counter.
//
//   button_table.cpp    button_init, button_bufsize, define, label, remove,
//                       coords, the handle check, the write-mode stack
//   buttons_draw.cpp    button_draw_up, button_draw_down, button_invert, masking
//   button_events.cpp   button_mouse_event, track_pointer, post, event, pointer
//   button_freeze.cpp   button_freeze and the replay
#pragma once

#include <cstdint>

struct pointer_shape;

using button_callback = int16_t (*)(int16_t handle, int16_t code);

// A pointer shape selector: 0 leaves the pointer alone; a value below 0x10000
// other than 0xFFFF is a predefined shape number; anything else is the
// address of a pointer_shape.
using button_pointer = uintptr_t;

struct button_record {
  int16_t left, top, right, bottom;  // the face in its up position, screen pixels
  uint8_t shadow_color;
  int8_t depth;  // -1 no frame, 0 a black frame, n > 0 raised by n pixels
  uint8_t back_color;
  uint8_t press_mask;
  uint8_t release_mask;
  const void* image_up;
  const void* image_down;
  uint16_t mouse_mask;  // driver event bits: 0x06 left, 0x18 right, 0x60 middle
  button_pointer pointer;
  button_callback callback;
  uint16_t status;
};

constexpr uint16_t BUTTON_IN_USE = 0x8000;
constexpr uint16_t BUTTON_DOWN = 0x4000;
constexpr uint16_t BUTTON_DRAWN_DOWN = 0x2000;
constexpr uint16_t BUTTON_LATCHED = 0x1000;
constexpr uint16_t BUTTON_DISABLED = 0x0800;
constexpr uint16_t BUTTON_POINTER_DEFERRED = 0x0400;
constexpr uint16_t BUTTON_REMOVE_PENDING = 0x0100;
constexpr uint16_t BUTTON_PENDING_MASK = 0x00FF;

constexpr int16_t BUTTON_QUEUE_SIZE = 50;
constexpr uint16_t BUTTON_GUARD_WORD = 0x2A2A;
constexpr int16_t BUTTON_XOR_STACK_SIZE = 16;

// Event codes.
constexpr int16_t BUTTON_EV_DEFINE = 0;
constexpr int16_t BUTTON_EV_ENTER = 1;
constexpr int16_t BUTTON_EV_LEAVE = 128;
constexpr int16_t BUTTON_EV_DOWN = 256;
constexpr int16_t BUTTON_EV_UP = 512;
constexpr int16_t BUTTON_EV_CLICK_LEFT = 1024;
constexpr int16_t BUTTON_EV_OVERFLOW = 2048;

struct button_queue_entry {
  int16_t handle, code;
};

struct button_machinery {
  button_record* table;
  int16_t count;   // button_count
  uint8_t* stack;  // event stack block, guard word at its lowest address
  uint16_t stack_size;
  uint8_t* buffer;  // scratch buffer, guard word behind it
  uint16_t buffer_size;
  const pointer_shape* saved_shape;  // the shape before a button's own, or null
  int16_t xor_stack[BUTTON_XOR_STACK_SIZE];
  int16_t xor_depth;
  int16_t hot;    // button_hot: index, -1 none
  int16_t armed;  // button_armed: index, -1 none
  uint16_t held;  // button_held: driver event bits of the held mouse buttons
  button_queue_entry queue[BUTTON_QUEUE_SIZE];
  int16_t read_index, write_index;
  int16_t freeze;  // 0 drawing runs; negative while frozen
};

constexpr button_machinery BUTTONS_INITIAL = {nullptr, 0,  nullptr, 0, nullptr, 0, nullptr, {},
                                              0,       -1, -1,      0, {},      0, 0,       0};

extern button_machinery buttons;

constexpr char BUTTON_MESSAGE_NOT_ACTIVE[] =
    "\r\n\nTARVELIN: call button_init() to enable button machinery\r\n\n";

// --- table and drawing ----------------------------------------------------------

void button_init(int16_t max_buttons, int16_t stack_size, int16_t buffer_size);
uint16_t button_bufsize(float x1, float y1, float x2, float y2);
int16_t button_define(float x1, float y1, float x2, float y2, int16_t face_color,
                      int16_t shadow_color, int16_t depth, int16_t back_color, int16_t press_mask,
                      int16_t release_mask, const void* image_up, const void* image_down,
                      int16_t accept_buttons, button_pointer pointer, button_callback callback);
void button_label(int16_t handle, int16_t face_color, const char* text, int16_t size,
                  int16_t text_color);
void button_remove(int16_t handle, int16_t mode);
void button_coords(int16_t handle, float* x1, float* y1, float* x2, float* y2);
void button_invert(int16_t handle, int16_t mask, int16_t mode);
void button_draw_down(button_record* record, int16_t mask, int16_t mode);
void button_draw_up(button_record* record, int16_t mask, int16_t mode);
int16_t button_check_handle(int16_t handle);
void button_save_xor();
void button_restore_xor();

// --- events and freeze ----------------------------------------------------------

int16_t button_event(int16_t* code);
int16_t button_freeze(int16_t suspend);
void button_mouse_event(int16_t event, int16_t state, int16_t x, int16_t y);
void button_track_pointer();
void button_post(int16_t index, int16_t code, button_callback callback);
void button_set_pointer(button_record* record);
void button_restore_pointer();

// Fatal "call button_init()" message unless the machinery has been started.
void button_require_active();

// Back to the values at program start, freeing the table (tests).
void button_reset_state();
