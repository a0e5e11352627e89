// SPDX-License-Identifier: GPL-2.0-or-later
// On-screen buttons: a table of records in absolute screen pixels, drawn
// raised or flat, pressed and released by mouse events at event time, with a
// ring queue of button events and deferred drawing under a freeze counter.
// A handle is a button's number from 1; a call with a bad handle, or before
// button_init, is fatal (the toolkit's message, exit status 255).
#pragma once

#include <cstdint>

#include <tarvelin/mouse.h>

// Called at event time with each event of its button (and at once with
// BUTTON_EV_DEFINE from button_define). Returning 0 withdraws the event from
// the queue, anything else leaves it there. It must not draw.
using button_callback = int16_t (*)(int16_t handle, int16_t code);

// A pointer shape selector: 0 leaves the pointer alone; a value below 0x10000
// other than 0xFFFF is a predefined shape number (mouse_shape: 0 arrow ..
// 6 hand); anything else is the address of a pointer_shape.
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
constexpr int16_t BUTTON_EV_DEFINE = 0;         // defined (to the callback only)
constexpr int16_t BUTTON_EV_ENTER = 1;          // the pointer came onto it
constexpr int16_t BUTTON_EV_LEAVE = 128;        // the pointer left it
constexpr int16_t BUTTON_EV_DOWN = 256;         // its face went down
constexpr int16_t BUTTON_EV_UP = 512;           // its face came up
constexpr int16_t BUTTON_EV_CLICK_LEFT = 1024;  // the left button came up on it after a press
constexpr int16_t BUTTON_EV_OVERFLOW = 2048;    // with handle -1: the queue was full, events lost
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

// The mode argument of the drawing calls: 0 from a program (while button
// drawing is frozen the work waits for the end of the freeze); 1 a button's
// first drawing (button_draw_up only, fatal while frozen); 511 the
// machinery's replay at the end of a freeze, which draws at once.

// Starts the machinery once, after mouse_init (fatal without a mouse): room
// for max_buttons buttons, an event stack of stack_size bytes (even; its
// guard word reports an overflow) and a scratch buffer of buffer_size bytes,
// at least button_bufsize of the largest button. A second call only takes
// the mouse's events back.
void button_init(int16_t max_buttons, int16_t stack_size, int16_t buffer_size);
// The scratch buffer a button of corners (x1, y1) and (x2, y2), world
// coordinates, needs to move its face, in bytes. Fatal for an empty one.
uint16_t button_bufsize(float x1, float y1, float x2, float y2);
// Defines and draws a button; returns its handle. (x1, y1) top left and
// (x2, y2) bottom right in world coordinates; face_color paints the face;
// the shadow and depth as in button_record; back_color fills what the face
// uncovers; press_mask and release_mask XOR into the face's colours going
// down and coming up; image_up and image_down: faces from ggetimage, which
// then set the size (null: painted); accept_buttons the mouse buttons it
// answers, 1 left, 2 right, 4 middle or a sum; pointer the shape over it;
// callback null for none. Fatal when the table is full, the rectangle empty
// or button drawing frozen.
int16_t button_define(float x1, float y1, float x2, float y2, int16_t face_color,
                      int16_t shadow_color, int16_t depth, int16_t back_color, int16_t press_mask,
                      int16_t release_mask, const void* image_up, const void* image_down,
                      int16_t accept_buttons, button_pointer pointer, button_callback callback);
// Paints the face in face_color and writes text (code page 437; null or ""
// none) on it in text_color. size 0: the font and size of gtextsize, centred
// across and a third of the text's height below the middle; n > 0: the
// 8 x 8 font n times enlarged, centred both ways.
void button_label(int16_t handle, int16_t face_color, const char* text, int16_t size,
                  int16_t text_color);
// Takes the button away and fills its place, frame and depth included, with
// its back colour. mode 0 (see above) or 511.
void button_remove(int16_t handle, int16_t mode);
// The button's top-left and bottom-right corners in world coordinates of
// the current window.
void button_coords(int16_t handle, float* x1, float* y1, float* x2, float* y2);
// XORs mask into the colours of the face as it stands; mode 0 or 511.
void button_invert(int16_t handle, int16_t mask, int16_t mode);
// Draw the button pressed or up, XOR-ing mask into the face's colours; the
// machinery's own calls, which the mouse drives. mode as above.
void button_draw_down(button_record* record, int16_t mask, int16_t mode);
void button_draw_up(button_record* record, int16_t mask, int16_t mode);

// --- events and freeze ----------------------------------------------------------

// Takes the oldest queued event: returns its button's handle and puts its
// code in *code; 0 with code 0 when nothing is queued (several such polls in
// a row wait for input). Handle -1 marks lost events (BUTTON_EV_OVERFLOW) or
// one a callback withdrew (code 0). The queue holds 49 events.
int16_t button_event(int16_t* code);
// suspend non-zero freezes button drawing, one level deeper; 0 takes one
// level off, and the last draws what fell due meanwhile. Returns the
// counter before the call (0 not frozen, below 0 frozen), or -1 from the
// resume that ended the freeze.
int16_t button_freeze(int16_t suspend);
