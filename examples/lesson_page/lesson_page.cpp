// SPDX-License-Identifier: GPL-2.0-or-later
#include "lesson_page.h"

#include <tarvelin/adapter.h>
#include <tarvelin/buttons.h>
#include <tarvelin/graphics.h>
#include <tarvelin/mouse.h>
#include <tarvelin/runtime.h>

namespace {

constexpr uint8_t KEY_ESC = 27;

// World coordinates: 160 x 120 units on the whole 640 x 480 screen, 4 pixels
// a unit, y upwards.
constexpr float WORLD_WIDTH = 160, WORLD_HEIGHT = 120;

// The panel, its face 3 pixels inside, and the line that shows the choice.
constexpr float PANEL_LEFT = 20, PANEL_TOP = 100, PANEL_RIGHT = 140, PANEL_BOTTOM = 30;
constexpr float CHOICE_Y = 62;

struct page_record {
  int16_t handles[3] = {};            // the buttons by page_button, 0 before they exist
  const char* last_choice = nullptr;  // the label clicked last
};

page_record page;

constexpr const char* LABELS[3] = {"ROT", "BLAU", "EXIT"};

// Lit from the top left: white above and left, dark grey below and right,
// a light grey face. Each bar covers part of the one before.
void draw_panel() {
  const float bevel_x = gdx(3), bevel_y = gdy(3);
  gfillcolor(WHITE);
  gbar(PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM);
  gfillcolor(DARKGRAY);
  gbar(PANEL_LEFT + bevel_x, PANEL_TOP + bevel_y, PANEL_RIGHT, PANEL_BOTTOM);
  gfillcolor(LIGHTGRAY);
  gbar(PANEL_LEFT + bevel_x, PANEL_TOP + bevel_y, PANEL_RIGHT - bevel_x, PANEL_BOTTOM - bevel_y);

  gcolor(BLACK);
  gtextxy(PANEL_LEFT + 4, PANEL_TOP - 4, "EINE SEITE MIT TARVELIN");
  gtextxy(PANEL_LEFT + 4, PANEL_TOP - 8, "***********************");
  gtextxy(PANEL_LEFT + 4, PANEL_TOP - 14, "Klicken Sie eine Farbe an.");
}

void show_choice(const char* label) {
  gfillcolor(LIGHTGRAY);
  gbar(PANEL_LEFT + 4, CHOICE_Y + 1, PANEL_RIGHT - 4, CHOICE_Y - 3);
  gcolor(BLACK);
  gtextxy(PANEL_LEFT + 4, CHOICE_Y, "Geklickt:");
  gtextxy(PANEL_LEFT + 30, CHOICE_Y, label);
  page.last_choice = label;
}

// 15 x 6 units (60 x 24 pixels), raised by one pixel, left button only, the
// hand pointer; back_color is what the face uncovers when pressed.
int16_t define_button(float left, float top, const char* label, int16_t back_color) {
  const int16_t handle = button_define(left, top, left + 15, top - 6, LIGHTGRAY, DARKGRAY, 1,
                                       back_color, 0, 0, nullptr, nullptr, 1, 6, nullptr);
  button_label(handle, LIGHTGRAY, label, 0, BLACK);
  return handle;
}

}  // namespace

void page_button_centre(page_button which, int16_t* x, int16_t* y) {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  button_coords(page.handles[int(which)], &x1, &y1, &x2, &y2);
  *x = int16_t(_gdevx((x1 + x2) / 2) + gstate.vp_left);
  *y = int16_t(_gdevy((y1 + y2) / 2) + gstate.vp_top);
}

const char* page_last_choice() { return page.last_choice; }

int lesson_page_main(int, const char* const*) {
  page = {};
  // The driver is linked in: graphics start without a driver file.
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  gviewport43();
  gwindow(0, WORLD_WIDTH, 0, WORLD_HEIGHT);
  gclear(CYAN);
  mouse_init();
  button_init(4, 1024, int16_t(button_bufsize(0, 6, 15, 0)));

  draw_panel();
  page.handles[int(page_button::red)] = define_button(30, 50, LABELS[0], LIGHTGRAY);
  page.handles[int(page_button::blue)] = define_button(55, 50, LABELS[1], LIGHTGRAY);
  page.handles[int(page_button::exit)] = define_button(4, 10, LABELS[2], CYAN);

  // Polls without pause: the key test itself waits a little, and the
  // platform blocks while nothing happens.
  for (;;) {
    int16_t code = 0;
    const int16_t handle = button_event(&code);
    if (code == BUTTON_EV_CLICK_LEFT) {
      if (handle == page.handles[int(page_button::exit)]) break;
      for (int i = 0; i < 2; ++i)
        if (handle == page.handles[i]) show_choice(LABELS[i]);
    }
    if (pc::rt_kbhit() && pc::rt_getch() == KEY_ESC) break;
  }
  gend();
  return 0;
}
