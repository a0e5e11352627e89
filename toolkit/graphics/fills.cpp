// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstring>

#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>

namespace {

// The adapter's fill setting is always derived from gstate this one way.
void apply_fill() {
  if (gstate.fill_style == pc::ADAPTER_FILL_USER)
    pc::setfillpattern(gstate.fill_pattern, gstate.fill_color);
  else
    pc::setfillstyle(gstate.fill_style, gstate.fill_color);
}

}  // namespace

int16_t gfillcolor(int16_t c) {
  const int16_t old = gstate.fill_color;
  _gcheck();
  // Returning early relies on the adapter already holding gstate's fill, which is why gclear puts
  // it back.
  if (c == gstate.fill_color) return old;
  gstate.fill_color = c;
  apply_fill();
  return old;
}

void gfillpattern(const uint8_t* pattern) {
  _gcheck();
  // Copied so that apply_fill can send the pattern again after a colour change or gclear without
  // needing the caller's buffer.
  std::memcpy(gstate.fill_pattern, pattern, sizeof gstate.fill_pattern);
  pc::setfillpattern(gstate.fill_pattern, gstate.fill_color);
  gstate.fill_style = pc::ADAPTER_FILL_USER;
}

void gbar(float x1, float y1, float x2, float y2) {
  _gguard_open();
  pc::bar(_gdevx(x1), _gdevy(y1), _gdevx(x2), _gdevy(y2));
  _gguard_close();
}

void gbar3d(float x1, float y1, float x2, float y2, float depth, int16_t top) {
  _gguard_open();
  pc::bar3d(_gdevx(x1), _gdevy(y1), _gdevx(x2), _gdevy(y2), _gxpixels(depth), top);
  _gguard_close();
}

void gfloodfill(float x, float y, int16_t border) {
  _gguard_open();
  pc::floodfill(_gdevx(x), _gdevy(y), border);
  _gguard_close();
}

void gclear(int16_t c) {
  _gguard_open();
  // Set on the adapter only; gstate keeps the caller's colour, style and pattern for apply_fill to
  // restore below.
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, c);
  // Coordinates count from the viewport's corner, so columns 160 to 639 are filled as 0 to 479,
  // both inclusive.
  pc::bar(0, 0, int16_t(gstate.vp_right - gstate.vp_left),
          int16_t(gstate.vp_bottom - gstate.vp_top));
  apply_fill();
  _gguard_close();
}
