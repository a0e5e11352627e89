// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>

namespace {

constexpr char MESSAGE_ILLEGAL_VIEWPORT[] = "\r\n\nTARVELIN: illegal viewport\r\n\n";

// Keeps the low 16 bits of a whole number. Values beyond any integer type
// (a degenerate window gives infinities and NaNs) become 0 instead of
// undefined behaviour.
int16_t low16(double whole) {
  if (!(whole > -9.0e18 && whole < 9.0e18)) return 0;
  return int16_t(uint16_t(uint64_t(int64_t(whole))));
}

// World values, scales and the t of a conversion are single precision, and
// rounding to it is part of the result. g++ 12 compiles C++ with excess
// precision "fast", under which a cast to float may be left out: at -O3 its
// vectoriser took gviewport's window spans from the unrounded doubles. A
// volatile float is the one rounding no optimiser may drop.
float single(double value) {
  volatile float rounded = float(value);
  return rounded;
}

// t is rounded to float first, as the stored coordinates are floats; halves
// then go away from zero so that the mapping is symmetric about the window's
// edge. low16 truncates toward zero itself.
int16_t to_device(float world, float origin, float scale) {
  const float t = single((double(world) - double(origin)) * double(scale));
  return low16(double(t) + (t >= 0.0f ? 0.5 : -0.5));
}

}  // namespace

int16_t _gdevx(float x) {
  _gcheck();
  return to_device(x, gstate.win_xmin, gstate.scale_x);
}

int16_t _gdevy(float y) {
  _gcheck();
  return to_device(y, gstate.win_ymax, gstate.scale_y);
}

double _gworldx(int16_t px) {
  _gcheck();
  return px / double(gstate.scale_x) + double(gstate.win_xmin);
}

double _gworldy(int16_t py) {
  _gcheck();
  return py / double(gstate.scale_y) + double(gstate.win_ymax);
}

int16_t _gxpixels(float distance) {
  _gcheck();
  return low16(double(distance) * double(gstate.scale_x));
}

float gdx(int16_t n) {
  _gcheck();
  return single(n / double(gstate.scale_x));
}

float gdy(int16_t n) {
  _gcheck();
  return single(n / double(gstate.scale_y));
}

void gwindow(float xmin, float xmax, float ymin, float ymax) {
  _gcheck();
  gstate.win_xmin = xmin;
  gstate.win_xmax = xmax;
  gstate.win_ymin = ymin;
  gstate.win_ymax = ymax;
  // Spans, not counts: the window's edges fall on the edge pixels' centres.
  gstate.scale_x = single((gstate.vp_right - gstate.vp_left) / (double(xmax) - double(xmin)));
  gstate.scale_y = single((gstate.vp_top - gstate.vp_bottom) / (double(ymax) - double(ymin)));
}

void gviewport(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  _gcheck();
  if (left < 0 || top < 0 || right > gscreenwidth() - 1 || right <= left ||
      bottom > gscreenheight() - 1 || bottom <= top)
    _gfatal(MESSAGE_ILLEGAL_VIEWPORT);

  // The new window keeps every world point on the screen pixel it had.
  const double scale_x = gstate.scale_x;
  const double scale_y = gstate.scale_y;
  const float xmin = single((left - gstate.vp_left) / scale_x + double(gstate.win_xmin));
  const float xmax = single((right - gstate.vp_left) / scale_x + double(gstate.win_xmin));
  const float ymin = single((bottom - gstate.vp_bottom) / scale_y + double(gstate.win_ymin));
  const float ymax = single((top - gstate.vp_bottom) / scale_y + double(gstate.win_ymin));

  gstate.vp_left = left;
  gstate.vp_right = right;
  gstate.vp_bottom = bottom;
  gstate.vp_top = top;
  pc::setviewport(left, top, right, bottom, 1);
  _ginit_check();  // an adapter error is reported, and drawing goes on
  gwindow(xmin, xmax, ymin, ymax);
}

void gviewport43() {
  int32_t width = gscreenwidth();
  int32_t height = gscreenheight();
  if (3 * width >= 4 * height)
    width = 4 * height / 3;
  else
    height = 3 * width / 4;
  gviewport(0, 0, int16_t(width - 1), int16_t(height - 1));
  gwindow(0.0f, 4.0f / 3.0f, 0.0f, 1.0f);
}

// After text output the adapter's position has moved on. The stored world
// coordinate stays while it still names the adapter's pixel, so that a caller's
// exact value survives an output that did not move.
float _gsync_x() {
  _gcheck();
  const int16_t x = pc::getx();
  if (_gdevx(gstate.cur_x) != x) gstate.cur_x = single(_gworldx(x));
  return gstate.cur_x;
}

float _gsync_y() {
  _gcheck();
  const int16_t y = pc::gety();
  if (_gdevy(gstate.cur_y) != y) gstate.cur_y = single(_gworldy(y));
  return gstate.cur_y;
}
