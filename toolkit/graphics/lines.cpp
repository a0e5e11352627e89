// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>

namespace {

constexpr int16_t SOLID_PATTERN = -1;

void apply_line_style() {
  pc::setlinestyle(
      gstate.line_pattern == SOLID_PATTERN ? pc::ADAPTER_LINE_SOLID : pc::ADAPTER_LINE_USER,
      uint16_t(gstate.line_pattern), gstate.thick ? pc::ADAPTER_THICK : pc::ADAPTER_THIN);
}

struct polygon {
  int16_t count;   // points, the first repeated at the end to close it
  int16_t xy[10];  // (x, y) pairs in device pixels
};

// The polygon starts at the adapter's position rather than at the previous
// world point: that is where the visible segment starts too.
polygon shading_polygon(int16_t px, int16_t py) {
  const int16_t cx = pc::getx();
  const int16_t cy = pc::gety();
  switch (gstate.shade_mode) {
    case 1: {
      const int16_t x = _gdevx(gstate.shade_x);
      return {5, {cx, cy, px, py, x, py, x, cy, cx, cy}};
    }
    case 2: {
      const int16_t y = _gdevy(gstate.shade_y);
      return {5, {cx, cy, px, py, px, y, cx, y, cx, cy}};
    }
    default:
      return {4, {cx, cy, px, py, _gdevx(gstate.shade_x), _gdevy(gstate.shade_y), cx, cy}};
  }
}

// Outlined thin, solid and in the fill colour, so the shading has no seam of
// the line colour; the caller's settings come back afterwards.
void shade_segment(int16_t px, int16_t py) {
  const int16_t thick = gthick(0);
  const int16_t pattern = glinestyle(SOLID_PATTERN);
  const int16_t color = gcolor(gstate.fill_color);
  const polygon shape = shading_polygon(px, py);
  pc::fillpoly(shape.count, shape.xy);
  pc::drawpoly(shape.count, shape.xy);
  gthick(thick);
  glinestyle(pattern);
  gcolor(color);
}

}  // namespace

void gmove(float x, float y) {
  _gguard_open();
  gstate.cur_x = x;
  gstate.cur_y = y;
  pc::moveto(_gdevx(x), _gdevy(y));
  _gguard_close();
}

void gdraw(float x, float y) {
  _gguard_open();
  gstate.cur_x = x;
  gstate.cur_y = y;
  const int16_t px = _gdevx(x);
  const int16_t py = _gdevy(y);
  if (gstate.shade_mode != 0) shade_segment(px, py);
  pc::lineto(px, py);  // on top of the shading, in the caller's own line settings
  _gguard_close();
}

void grect(float x1, float y1, float x2, float y2) {
  _gguard_open();
  pc::rectangle(_gdevx(x1), _gdevy(y1), _gdevx(x2), _gdevy(y2));
  _gguard_close();
}

int16_t gcolor(int16_t c) {
  const int16_t old = gstate.color;
  _gcheck();
  gstate.color = c;
  pc::setcolor(c);
  return old;
}

int16_t gthick(int16_t t) {
  const int16_t old = gstate.thick;
  _gcheck();
  gstate.thick = t;  // kept as given, so that a restore gives back the caller's value
  apply_line_style();
  return old;
}

int16_t glinestyle(int16_t p) {
  const int16_t old = gstate.line_pattern;
  _gcheck();
  gstate.line_pattern = p;
  apply_line_style();
  return old;
}

int16_t gxor(int16_t f) {
  const int16_t old = gstate.xor_mode;
  _gcheck();
  gstate.xor_mode = f ? pc::ADAPTER_XOR : pc::ADAPTER_COPY;
  pc::setwritemode(gstate.xor_mode);
  return old;
}

void gshadex(float x) {
  _gcheck();
  gstate.shade_mode = 1;
  gstate.shade_x = x;
}

void gshadey(float y) {
  _gcheck();
  gstate.shade_mode = 2;
  gstate.shade_y = y;
}

void gshadepoint(float x, float y) {
  _gcheck();
  gstate.shade_mode = 3;
  gstate.shade_x = x;
  gstate.shade_y = y;
}

void gshadeoff() {
  _gcheck();
  gstate.shade_mode = 0;
}
