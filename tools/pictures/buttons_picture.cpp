// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the toolkit's buttons in the lesson's style, raised and pressed, on
// the headless display and writes the screen as a PNG:
// buttons_picture OUTPUT.png
#include <cstdio>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/graphics.h>
#include <tarvelin/headless.h>
#include <tarvelin/interrupts.h>
#include <tarvelin/mouse.h>
#include <tarvelin/picture_writers.h>
#include "buttons_internal.h"

namespace {

// The button 65 x 25 pixels like the lesson's, at world (x, y) top left.
constexpr float WIDTH = 11.2f, HEIGHT = 10.4f;

struct row {
  const char* label;
  int16_t depth;
  int16_t press_mask;
  float y;
};

constexpr row ROWS[] = {
    {"WEITER", 1, 0, 80},
    {"EXIT", 1, 0, 50},
    {"TIEFE 2", 2, 0, 20},
    {"FLACH", 0, 7, -10},
};
constexpr float UP_X = 0, DOWN_X = 30;

void mouse_to_screen(int16_t x, int16_t y, uint8_t held) {
  pc::headless_post_mouse(x, y, held);
  pc::safe_point();
}

// Presses the button with the left mouse button and leaves it pressed: the
// latched bit keeps it down when the pointer moves on to the next one.
void press_and_keep(int16_t handle) {
  float x1, y1, x2, y2;
  button_coords(handle, &x1, &y1, &x2, &y2);
  const int16_t x = int16_t(_gdevx((x1 + x2) / 2) + gstate.vp_left);
  const int16_t y = int16_t(_gdevy((y1 + y2) / 2) + gstate.vp_top);
  mouse_to_screen(x, y, 0);
  mouse_to_screen(x, y, 1);
  button_data.table[handle - 1].status |= BUTTON_LATCHED;
  mouse_to_screen(5, 5, 1);
  mouse_to_screen(5, 5, 0);
}

int16_t lesson_button(float x, float y, const row& r) {
  const int16_t h = button_define(x, y, x + WIDTH, y - HEIGHT, LIGHTGRAY, DARKGRAY, r.depth, WHITE,
                                  r.press_mask, r.press_mask, nullptr, nullptr, 1, 6, nullptr);
  button_label(h, LIGHTGRAY, r.label, 0, BLACK);
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: buttons_picture OUTPUT.png\n");
    return 2;
  }
  pc::platform_use_headless_display();
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  gviewport43();
  gclear(LIGHTGRAY);
  gwindow(-20, 90, -100, 100);
  mouse_init();
  button_init(10, 1024, int16_t(button_bufsize(-20, 100, 2, 60)));

  gcolor(BLACK);
  for (const row& r : ROWS) {
    lesson_button(UP_X, r.y, r);
    press_and_keep(lesson_button(DOWN_X, r.y, r));
    gtextxy(UP_X, r.y - HEIGHT - 6, "oben");
    gtextxy(DOWN_X, r.y - HEIGHT - 6,
            "gedr\x81"
            "ckt");
  }

  if (!pc::png_write_screen(argv[1], pc::adapter_screen())) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
