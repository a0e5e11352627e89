// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/mouse_driver.h>

#include <algorithm>
#include <cstring>

#include <tarvelin/display.h>
#include <tarvelin/interrupts.h>
#include "pc_internal.h"

namespace pc {

namespace {

// The driver's reset pointer: a plain arrow with a black rim, screen mask
// then cursor mask, one word a row, bit 15 leftmost.
constexpr display_pointer RESET_POINTER = {
    .screen_mask = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F,
                    0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F},
    .cursor_mask = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7FC0,
                    0x7C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000},
    .hot_x = 0,
    .hot_y = 0,
    .x = DISPLAY_WIDTH / 2,
    .y = DISPLAY_HEIGHT / 2,
    .visible = false,
};

struct mouse_driver_state {
  bool present = true;  // a pointing device is attached
  // The pointer as the display is told of it: masks, hot spot (pixels from
  // the picture's top-left corner) and position (screen pixels inside the
  // range), kept in the display's own record so that telling it copies
  // nothing. Its visible field is set from the two fields above it on the way.
  display_pointer pointer = RESET_POINTER;
  uint8_t buttons = 0;  // bit value 1 left, 2 right, 4 middle
  int16_t min_x = 0;    // the range, screen pixels, inclusive
  int16_t max_x = DISPLAY_WIDTH - 1;
  int16_t min_y = 0;
  int16_t max_y = DISPLAY_HEIGHT - 1;
  int16_t visibility = -1;  // 0 shown; each hide lowers it, each show raises it up to 0
  mouse_event_routine routine = nullptr;  // the program's event routine
  uint16_t event_mask = 0;                // the events it is called for
  bool news = true;  // an event came since the program last asked for the state
};

mouse_driver_state mouse_drv;

void show_pointer() {
  display_pointer& pointer = mouse_drv.pointer;
  pointer.visible = mouse_drv.present && mouse_drv.visibility == 0;
  display_set_pointer(pointer);
}

// Functions 1 and 2 change nothing but the visibility, and run only with a
// device present; show_pointer sets the record's own field from the counter
// whenever the whole record is told.
void show_or_hide() { display_set_pointer_visible(mouse_drv.visibility == 0); }

void clamp_position() {
  mouse_drv.pointer.x = std::clamp(mouse_drv.pointer.x, mouse_drv.min_x, mouse_drv.max_x);
  mouse_drv.pointer.y = std::clamp(mouse_drv.pointer.y, mouse_drv.min_y, mouse_drv.max_y);
}

// Functions 7 and 8: the limits in cx and dx, in either order.
void set_range(int16_t& least, int16_t& greatest, const mouse_regs& regs) {
  least = std::min(int16_t(regs.cx), int16_t(regs.dx));
  greatest = std::max(int16_t(regs.cx), int16_t(regs.dx));
  clamp_position();
  show_pointer();
}

// Function 0 keeps the buttons as they are held; everything else starts afresh.
void reset_driver() {
  const uint8_t buttons = mouse_drv.buttons;
  mouse_drv = {};
  mouse_drv.buttons = buttons;
  show_pointer();
}

}  // namespace

void mouse_driver(mouse_regs& regs) {
  if (!mouse_drv.present) {
    regs.ax = 0;
    return;
  }
  switch (regs.ax) {
    case 0x00:
      reset_driver();
      regs.ax = 0xFFFF;
      regs.bx = 3;
      break;
    case 0x01:
      mouse_driver_show();
      break;
    case 0x02:
      mouse_driver_hide();
      break;
    case 0x03:
      // Asking again and again with nothing new is waiting for the user.
      if (!platform_at_interrupt_time()) {
        if (mouse_drv.news) {
          platform_activity();
        } else {
          platform_poll_found_nothing();
        }
        mouse_drv.news = false;
      }
      regs.bx = mouse_drv.buttons;
      regs.cx = uint16_t(mouse_drv.pointer.x);
      regs.dx = uint16_t(mouse_drv.pointer.y);
      break;
    case 0x04:
      mouse_drv.pointer.x = int16_t(regs.cx);
      mouse_drv.pointer.y = int16_t(regs.dx);
      clamp_position();
      display_warp(mouse_drv.pointer.x, mouse_drv.pointer.y);
      show_pointer();
      break;
    case 0x07:
      set_range(mouse_drv.min_x, mouse_drv.max_x, regs);
      break;
    case 0x08:
      set_range(mouse_drv.min_y, mouse_drv.max_y, regs);
      break;
    case 0x09:
      mouse_drv.pointer.hot_x = int16_t(regs.bx);
      mouse_drv.pointer.hot_y = int16_t(regs.cx);
      // The screen mask and the cursor mask behind it, as one block.
      if (regs.es_dx != nullptr) {
        std::memcpy(mouse_drv.pointer.screen_mask, regs.es_dx,
                    sizeof mouse_drv.pointer.screen_mask);
        std::memcpy(mouse_drv.pointer.cursor_mask, regs.es_dx + 16,
                    sizeof mouse_drv.pointer.cursor_mask);
      }
      show_pointer();
      break;
    case 0x0A:
      break;  // the text pointer only matters in text modes
    case 0x14: {
      const mouse_event_routine routine = mouse_drv.routine;
      const uint16_t mask = mouse_drv.event_mask;
      mouse_drv.routine = regs.routine;
      mouse_drv.event_mask = regs.cx;
      regs.routine = routine;
      regs.cx = mask;
      break;
    }
    default:
      break;
  }
}

void mouse_driver_show() {
  if (!mouse_drv.present) return;
  if (mouse_drv.visibility < 0) ++mouse_drv.visibility;
  show_or_hide();
}

void mouse_driver_hide() {
  if (!mouse_drv.present) return;
  --mouse_drv.visibility;
  show_or_hide();
}

bool mouse_driver_present() { return mouse_drv.present; }

void mouse_driver_set_present(bool present) {
  mouse_drv.present = present;
  show_pointer();
}

void mouse_driver_deliver(int16_t x, int16_t y, uint8_t buttons) {
  if (!mouse_drv.present) return;
  const int16_t old_x = mouse_drv.pointer.x, old_y = mouse_drv.pointer.y;
  const uint8_t old_buttons = mouse_drv.buttons;
  mouse_drv.pointer.x = x;
  mouse_drv.pointer.y = y;
  clamp_position();
  mouse_drv.buttons = buttons & 7;
  uint16_t events = (mouse_drv.pointer.x != old_x || mouse_drv.pointer.y != old_y) ? 1 : 0;
  for (int b = 0; b < 3; ++b) {
    const uint8_t bit = uint8_t(1 << b);
    if ((mouse_drv.buttons & bit) && !(old_buttons & bit)) events |= uint16_t(2 << (2 * b));
    if (!(mouse_drv.buttons & bit) && (old_buttons & bit)) events |= uint16_t(4 << (2 * b));
  }
  if (events != 0) mouse_drv.news = true;
  if (events & 1) show_pointer();
  if (events != 0 && mouse_drv.routine != nullptr && (events & mouse_drv.event_mask) != 0) {
    mouse_drv.routine(events, mouse_drv.buttons, uint16_t(mouse_drv.pointer.x),
                      uint16_t(mouse_drv.pointer.y));
  }
}

void mouse_driver_reset() {
  mouse_drv = {};
  show_pointer();
}

}  // namespace pc
