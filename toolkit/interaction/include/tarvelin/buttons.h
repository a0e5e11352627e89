// SPDX-License-Identifier: GPL-2.0-or-later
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

#include <tarvelin/mouse.h>

using button_callback = int16_t (*)(int16_t handle, int16_t code);

// A pointer shape selector: 0 leaves the pointer alone; a value below 0x10000
// other than 0xFFFF is a predefined shape number; anything else is the
// address of a pointer_shape.
using button_pointer = uintptr_t;

struct button_record {
  int16_t left = 0;          // the face in its up position: left column, absolute screen pixels
  int16_t top = 0;           // top row, absolute screen pixels
  int16_t right = 0;         // right column, inclusive
  int16_t bottom = 0;        // bottom row, inclusive
  uint8_t shadow_color = 0;  // the shadow at the right and bottom in the up look
  int8_t depth = 0;          // -1 no frame, 0 a black frame, n > 0 raised by n pixels
  uint8_t back_color = 0;    // fills what the face uncovers when it moves or goes
  uint8_t press_mask = 0;    // colour mask XOR-ed in going down, and up when the pointer leaves
  uint8_t release_mask = 0;  // colour mask XOR-ed in coming up at the end of a click
  const void* image_up = nullptr;      // the face's image in the up look; null: painted
  const void* image_down = nullptr;    // the face's image in the down look; null: the up face
  uint16_t mouse_mask = 0;             // driver event bits: 0x06 left, 0x18 right, 0x60 middle
  button_pointer pointer = 0;          // pointer shape over the button, 0 leaves it alone
  button_callback callback = nullptr;  // called for each of its events; null none
  uint16_t status = 0;                 // the BUTTON_ bits below
};

// Bits of button_record::status.
constexpr uint16_t BUTTON_IN_USE = 0x8000;            // the slot holds a button
constexpr uint16_t BUTTON_DOWN = 0x4000;              // logically pressed
constexpr uint16_t BUTTON_DRAWN_DOWN = 0x2000;        // the screen shows it pressed
constexpr uint16_t BUTTON_LATCHED = 0x1000;           // stays down when the pointer leaves
constexpr uint16_t BUTTON_DISABLED = 0x0800;          // ignores the pointer
constexpr uint16_t BUTTON_POINTER_DEFERRED = 0x0400;  // its pointer shape waits for a release
constexpr uint16_t BUTTON_REMOVE_PENDING = 0x0100;    // removed while drawing was frozen
constexpr uint16_t BUTTON_PENDING_MASK = 0x00FF;      // colour masks due while frozen, XOR-ed

// Event codes.
constexpr int16_t BUTTON_EV_DEFINE = 0;
constexpr int16_t BUTTON_EV_ENTER = 1;
constexpr int16_t BUTTON_EV_LEAVE = 128;
constexpr int16_t BUTTON_EV_DOWN = 256;
constexpr int16_t BUTTON_EV_UP = 512;
constexpr int16_t BUTTON_EV_CLICK_LEFT = 1024;
constexpr int16_t BUTTON_EV_OVERFLOW = 2048;
// A mouse button going down or up over a button comes as the driver's event
// bit; the end of a click as that of its release, times 256.
constexpr int16_t BUTTON_EV_PRESS_LEFT = MOUSE_EV_PRESS_LEFT;
constexpr int16_t BUTTON_EV_RELEASE_LEFT = MOUSE_EV_RELEASE_LEFT;
constexpr int16_t BUTTON_EV_PRESS_RIGHT = MOUSE_EV_PRESS_RIGHT;
constexpr int16_t BUTTON_EV_RELEASE_RIGHT = MOUSE_EV_RELEASE_RIGHT;
constexpr int16_t BUTTON_EV_CLICK_RIGHT = MOUSE_EV_RELEASE_RIGHT * 256;
constexpr int16_t BUTTON_EV_PRESS_MIDDLE = MOUSE_EV_PRESS_MIDDLE;
constexpr int16_t BUTTON_EV_RELEASE_MIDDLE = MOUSE_EV_RELEASE_MIDDLE;
constexpr int16_t BUTTON_EV_CLICK_MIDDLE = MOUSE_EV_RELEASE_MIDDLE * 256;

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

// --- events and freeze ----------------------------------------------------------

int16_t button_event(int16_t* code);
int16_t button_freeze(int16_t suspend);
