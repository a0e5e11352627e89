// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse layer over the driver: reset, pointer on and off, position in
// world coordinates and in screen pixels, range, text and graphics pointers.
#include "mouse_internal.h"

#include <tarvelin/graphics.h>
#include <tarvelin/mouse_driver.h>
#include <tarvelin/runtime.h>

namespace {

constexpr uint16_t DRIVER_RESET = 0x00;
constexpr uint16_t DRIVER_SHOW = 0x01;
constexpr uint16_t DRIVER_HIDE = 0x02;
constexpr uint16_t DRIVER_POSITION = 0x03;
constexpr uint16_t DRIVER_SET_POSITION = 0x04;
constexpr uint16_t DRIVER_RANGE_X = 0x07;
constexpr uint16_t DRIVER_RANGE_Y = 0x08;
constexpr uint16_t DRIVER_GRAPHICS_POINTER = 0x09;
constexpr uint16_t DRIVER_TEXT_POINTER = 0x0A;

constexpr int16_t BUTTON_BITS = 7;  // left, right, middle

pc::mouse_regs driver_call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                           const uint16_t* es_dx = nullptr) {
  pc::mouse_regs regs = {ax, bx, cx, dx, es_dx, nullptr};
  pc::mouse_driver(regs);
  return regs;
}

void require_active() {
  if (gstate.mouse_active == 0) _gfatal(MOUSE_MESSAGE_NO_DRIVER);
}

}  // namespace

mouse_state mouse_data;

int16_t mouse_init() {
  // Without a pointing device the reset is skipped, but a pointer shown by an
  // earlier mouse_init is shown again before the fatal error.
  if (pc::mouse_driver_present()) {
    gstate.mouse_active = 1;
    pc::mouse_regs reset = driver_call(DRIVER_RESET);
    mouse_data.mouse_buttons = reset.ax != 0 ? int16_t(reset.bx) : int16_t(0);
    mouse_textcursor(0, 1, 1);
    if (mouse_data.exit_registered == 0) {
      pc::rt_atexit(mouse_exit);
      mouse_data.exit_registered = 1;
    }
    mouse_screenrange(gstate.vp_left, gstate.vp_top, gstate.vp_right, gstate.vp_bottom);
    mouse_screengoto(int16_t((gstate.vp_left + gstate.vp_right) / 2),
                     int16_t((gstate.vp_top + gstate.vp_bottom) / 2));
  } else {
    mouse_data.mouse_buttons = 0;
  }
  if (gstate.mouse_active != 0) mouse_on();
  if (mouse_data.mouse_buttons == 0) _gfatal(MOUSE_MESSAGE_NO_DRIVER);
  return mouse_data.mouse_buttons;
}

void mouse_on() {
  require_active();
  driver_call(DRIVER_SHOW);
}

void mouse_off() {
  require_active();
  driver_call(DRIVER_HIDE);
}

int16_t mouse_position(float* x, float* y) {
  require_active();
  pc::mouse_regs pos = driver_call(DRIVER_POSITION);
  *x = float(_gworldx(int16_t(int16_t(pos.cx) - gstate.vp_left)));
  *y = float(_gworldy(int16_t(int16_t(pos.dx) - gstate.vp_top)));
  return int16_t(pos.bx & BUTTON_BITS);
}

void mouse_goto(float x, float y) {
  require_active();
  int16_t screen_y = int16_t(_gdevy(y) + gstate.vp_top);
  int16_t screen_x = int16_t(_gdevx(x) + gstate.vp_left);
  mouse_screengoto(screen_x, screen_y);
  if (mouse_data.pointer_moved_hook != nullptr) mouse_data.pointer_moved_hook();
}

int16_t mouse_screenpos(int16_t* x, int16_t* y) {
  pc::mouse_regs pos = driver_call(DRIVER_POSITION);
  *x = int16_t(pos.cx);
  *y = int16_t(pos.dx);
  return int16_t(pos.bx & BUTTON_BITS);
}

void mouse_screengoto(int16_t x, int16_t y) {
  driver_call(DRIVER_SET_POSITION, 0, uint16_t(x), uint16_t(y));
}

void mouse_screenrange(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  driver_call(DRIVER_RANGE_X, 0, uint16_t(left), uint16_t(right));
  driver_call(DRIVER_RANGE_Y, 0, uint16_t(top), uint16_t(bottom));
}

void mouse_textcursor(int16_t type, uint16_t screen_mask, uint16_t cursor_mask) {
  driver_call(DRIVER_TEXT_POINTER, uint16_t(type), screen_mask, cursor_mask);
}

void mouse_shape(int16_t n) {
  // A button's pointer selector can carry any number below 0xFFFF; one that
  // names no predefined shape must not hand the driver memory behind the table.
  constexpr int16_t count = int16_t(sizeof mouse_predefined_shapes / sizeof(pointer_shape));
  if (n < 0 || n >= count) return;
  mouse_setshape(&mouse_predefined_shapes[n]);
}

void mouse_setshape(const pointer_shape* shape) {
  require_active();
  // The driver takes the screen mask and the cursor mask behind it as one block.
  driver_call(DRIVER_GRAPHICS_POINTER, uint16_t(shape->hot_x), uint16_t(shape->hot_y), 0,
              shape->screen_mask);
  mouse_data.current_shape = shape;
}

const pointer_shape* mouse_getshape() {
  require_active();
  return mouse_data.current_shape;
}

void mouse_exit() {
  if (gstate.mouse_active == 0) return;
  driver_call(DRIVER_RESET);
  gstate.mouse_active = 0;
}

void mouse_reset_state() {
  mouse_data = {};
  mouse_handler = {};
}
