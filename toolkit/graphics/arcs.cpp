// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>

void garc(float x, float y, int16_t start, int16_t end, float radius) {
  _gguard_open();
  // start into 0..359 and end to at most 360; an end below start runs through 0 degrees.
  while (start < 0) {
    start = int16_t(start + 360);
    end = int16_t(end + 360);
  }
  while (start >= 360) {
    start = int16_t(start - 360);
    end = int16_t(end - 360);
  }
  while (end > 360) end = int16_t(end - 360);

  // The y radius follows the pixels' aspect ratio, not the window, so the arc
  // is round on the glass whatever the window's proportions.
  int16_t xasp = 0;
  int16_t yasp = 0;
  pc::getaspectratio(&xasp, &yasp);
  int32_t rx = _gxpixels(radius);
  if (rx < 0) rx = -rx;
  const int32_t ry = int32_t(xasp) * rx / yasp;
  pc::ellipse(_gdevx(x), _gdevy(y), start, end, int16_t(rx), int16_t(ry));
  _gguard_close();
}
