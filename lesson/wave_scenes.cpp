// SPDX-License-Identifier: GPL-2.0-or-later
// The three wave scenes at the slit and the zoom between the first two.
// Each callback draws one step and erases by redrawing in the background
// colour, so nothing else of the picture is touched.
#include <tarvelin/graphics.h>
#include <tarvelin/mouse.h>
#include <tarvelin/runtime.h>
#include "lesson.h"

wave_state waves;

namespace {

constexpr int16_t BACKGROUND = LIGHTGRAY;
constexpr int16_t WAVE = WHITE;
// The call of scene 2 from which on nothing is drawn.
constexpr int16_t HUYGENS_DONE = 90;

void vertical_line(float x, float y0, float y1) {
  gmove(x, y0);
  gdraw(x, y1);
}

}  // namespace

int16_t scene_plane_waves() {
  mouse_off();
  gthick(0);
  for (float& x : waves.front_x) {
    gcolor(BACKGROUND);
    vertical_line(x, -80, 80);
    gcolor(WAVE);
    x += 0.5f;
    if (x > -2.0f) x = -20.0f;
    vertical_line(x, -80, 80);
  }
  mouse_on();
  return 0;
}

int16_t scene_huygens() {
  mouse_off();
  // The count stops once the scene is complete, so that a scene left up
  // for an hour cannot wrap it round into drawing again.
  if (waves.huygens_step < HUYGENS_DONE) ++waves.huygens_step;
  const int16_t m = waves.huygens_step;
  float radius = 0.0f;
  if (m <= 40) {
    gthick(1);
    gcolor(BACKGROUND);
    vertical_line(float((m - 1) / 10.0 - 4.0), -30, 30);
    if (m < 40) {
      gcolor(WAVE);
      vertical_line(float(m / 10.0 - 4.0), -30, 30);
      gthick(0);
    }
  } else if (m < HUYGENS_DONE) {
    const int16_t r = (m - 40) % 10;
    if (r == 0) ++waves.huygens_source;
    radius = r;
  }
  if (m >= 40 && m < HUYGENS_DONE) {
    // Below world y = 5 only, away from the panel above the slit.
    gviewport(0, _gdevy(5), 639, SCENE_BOTTOM_ROW);
    gthick(0);
    gcolor(WAVE);
    garc(0, float(2 * waves.huygens_source - 4), -45, 45, radius);
  }
  scene_viewport();
  mouse_on();
  return 0;
}

int16_t scene_interference() {
  if (waves.arc_count > 80) return 0;
  // Left of the observation screen at column 327, and off the panel.
  gviewport(0, 0, 325, SCENE_BOTTOM_ROW);
  gcolor(WAVE);
  gthick(1);
  const int16_t n = waves.arc_count;
  garc(0, float((n % 2) * 5 - 2.5), -83, 83, float((n / 2 + 1) * 3));
  ++waves.arc_count;
  scene_viewport();
  return 0;
}

void zoom_frame(float left, float top, float right, float bottom, int16_t steps) {
  // Without steps the frame does not grow: the start rectangle is drawn and
  // taken away again, and nothing divides by zero.
  const int16_t n = steps > 0 ? steps : 0;
  const double d_left = n > 0 ? (-20.0 - left) / n : 0.0;
  const double d_top = n > 0 ? (100.0 - top) / n : 0.0;
  const double d_right = n > 0 ? (90.0 - right) / n : 0.0;
  const double d_bottom = n > 0 ? (-100.0 - bottom) / n : 0.0;
  auto frame = [&](int16_t j) {
    grect(float(left + j * d_left), float(top + j * d_top), float(right + j * d_right),
          float(bottom + j * d_bottom));
  };

  // In XOR mode a rectangle drawn twice vanishes: the start frame stays
  // from the first step to the end while the second one grows.
  gxor(1);
  gthick(1);
  gcolor(WAVE);
  for (int16_t i = 1; i <= n; ++i) {
    // Faster and faster: 63, 56, ..., 0 ms for ten steps.
    pc::rt_delay_ms(uint16_t(70 - i * (70 / n)));
    frame(int16_t(i - 1));
    frame(i);
  }
  frame(n);
  frame(0);
  gxor(0);
  // Thick lines stay on: the next picture draws its edges thick.
  gthick(1);
}
