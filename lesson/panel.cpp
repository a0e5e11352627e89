// SPDX-License-Identifier: GPL-2.0-or-later
// The text panel: a raised panel with the scene's text over the picture,
// and the run loop that animates the scene until the user goes on.
#include <cstdlib>

#include <tarvelin/buttons.h>
#include <tarvelin/graphics.h>
#include <tarvelin/runtime.h>
#include <tarvelin/timers.h>
#include "lesson.h"

namespace {

constexpr uint8_t KEY_ENTER = 13;
constexpr uint16_t PASS_DELAY_MS = 100;
constexpr uint32_t AUTOMATIC_SCENE_US = 20000000;

// The inner face and its bevel, in world coordinates of the window in force.
struct panel_frame {
  float left, top, right, bottom;                          // outer corners
  float inner_left, inner_top, inner_right, inner_bottom;  // the face, 3 pixels inside
};

void outline(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
  gmove(x0, y0);
  gdraw(x1, y1);
  gdraw(x2, y2);
  gdraw(x3, y3);
  gdraw(x0, y0);
}

// Lit from the top left: white top and left bevels, dark grey right and
// bottom bevels around a light grey face.
void draw_frame(const panel_frame& f) {
  gthick(0);
  gfillcolor(WHITE);
  gbar(f.left, f.top, f.right, f.bottom);
  gcolor(DARKGRAY);
  gfillcolor(LIGHTGRAY);
  gbar3d(f.inner_left, f.inner_top, f.inner_right, f.inner_bottom, 0.0f, 0);
  gshadeoff();

  // Each bevel is outlined on its own: the diagonal corner lines are what
  // keep the four flood fills apart.
  outline(f.left, f.top, f.inner_left, f.inner_top, f.inner_right, f.inner_top, f.right, f.top);
  outline(f.left, f.top, f.inner_left, f.inner_top, f.inner_left, f.inner_bottom, f.left, f.bottom);
  outline(f.left, f.bottom, f.right, f.bottom, f.inner_right, f.inner_bottom, f.inner_left,
          f.inner_bottom);
  outline(f.right, f.bottom, f.right, f.top, f.inner_right, f.inner_top, f.inner_right,
          f.inner_bottom);

  // Seeds one pixel outside the inner face.
  gfillcolor(WHITE);
  gfloodfill(f.inner_left, float(double(f.inner_top) - gdy(1)), DARKGRAY);
  gfloodfill(float(double(f.inner_left) - gdx(1)), f.inner_top, DARKGRAY);
  gfillcolor(DARKGRAY);
  gfloodfill(float(double(f.inner_right) + gdx(1)), f.inner_bottom, DARKGRAY);
  gfloodfill(f.inner_right, float(double(f.inner_bottom) + gdy(1)), DARKGRAY);
  gshadeoff();
}

void draw_texts(const panel_frame& f, float bevel_x, const char* const* texts) {
  const double spacing = -double(gdy(10));
  gcolor(BLACK);
  for (int16_t i = 0; texts[i] != nullptr; ++i)
    gtextxy(float(f.inner_left + 3.0 * bevel_x), float(f.inner_top - (i + 2) * spacing),
            tr(texts[i]));
}

}  // namespace

int16_t show_panel(float left, float top, float right, float bottom, const char* const* texts,
                   scene_callback callback) {
  void* saved = std::malloc(gimagesize(left, top, right, bottom));
  ggetimage(left, top, right, bottom, saved);

  const float bevel_x = gdx(3);
  const float bevel_y = -gdy(3);
  const panel_frame frame = {left,
                             top,
                             right,
                             bottom,
                             float(double(left) + bevel_x),
                             float(double(top) - bevel_y),
                             float(double(right) - bevel_x),
                             float(double(bottom) + bevel_y)};

  // The attribute calls return the previous values: the caller's colours,
  // given back at the end.
  const int16_t caller_fill = gfillcolor(WHITE);
  const int16_t caller_color = gcolor(BLACK);
  draw_frame(frame);
  draw_texts(frame, bevel_x, texts);

  const bool manual = automatic == 0;
  int16_t weiter = 0;
  if (manual) {
    // 65 x 25 pixels, 5 pixels inside the face's bottom right corner.
    const double right_edge = frame.inner_right;
    const double bottom_edge = frame.inner_bottom;
    weiter = button_define(float(right_edge - gdx(70)), float(bottom_edge - gdy(30)),
                           float(right_edge - gdx(5)), float(bottom_edge - gdy(5)), LIGHTGRAY,
                           DARKGRAY, 1, WHITE, 0, 0, nullptr, nullptr, 1, 6, nullptr);
    button_label(weiter, LIGHTGRAY, tr(weiter_label), 0, BLACK);
  }
  // Started in both modes; only automatic mode reads it.
  timer_set(0, AUTOMATIC_SCENE_US, 0);

  int16_t code = 0;
  int16_t handle = 0;
  for (;;) {
    if (callback != nullptr && callback() == -1) break;
    pc::rt_delay_ms(PASS_DELAY_MS);
    if (manual) {
      handle = button_event(&code);
      if (pc::rt_kbhit() && pc::rt_getch() == KEY_ENTER) {
        handle = weiter;
        break;
      }
    } else {
      button_event(&code);
      if (timer_check(0) != 0) break;
    }
    if (code == BUTTON_EV_CLICK_LEFT) break;
  }

  if (manual) button_remove(weiter, 0);
  gfillcolor(caller_fill);
  gcolor(caller_color);
  gputimage(left, top, saved, 0);
  std::free(saved);

  if (manual) return handle == weiter ? 0 : -1;
  return code == BUTTON_EV_CLICK_LEFT ? -1 : 0;
}
