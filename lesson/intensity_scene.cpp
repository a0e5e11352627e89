// SPDX-License-Identifier: GPL-2.0-or-later
// The intensity scene: the single-slit pattern (sin u / u)^2 drawn right of
// the observation screen, one segment per call, from its top to its bottom.
#include <cmath>

#include <tarvelin/graphics.h>
#include "lesson.h"

const char intensity_label[] = "Intensit\x84t";

void draw_intensity_axis() {
  gthick(0);
  gcolor(BLACK);
  gmove(100, 0);
  gdraw(190, 0);
  gdraw(187, 0.5f);
  gmove(187, -0.5f);
  gdraw(190, 0);
  gmove(172, 2);
  gtext(tr(intensity_label));
}

int16_t scene_intensity() {
  const float s = waves.intensity_s;
  // s starts just above 25, so only the first call starts at the top of
  // the screen line; and it never meets 0, where u would be 0.
  if (s > 25.0f) gmove(100, 30);
  if (double(s) < -25.0) return 0;
  gcolor(DARKGRAY);
  gthick(1);
  const double u = double(s) * 13.0 / 30.0;
  const double x = 101.0 + 70.0 * std::sin(u) * std::sin(u) / (u * u);
  const double y = 30.0 * std::tan(double(s) * 3.0 / 80.0);
  gdraw(float(x), float(y));
  waves.intensity_s = float(s - 0.5);
  return 0;
}
