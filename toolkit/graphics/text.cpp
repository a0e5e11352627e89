// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>

void gtext(const char* text) {
  _gguard_open();
  pc::outtext(text);
  _gsync_x();
  _gsync_y();
  _gguard_close();
}

void gtextxy(float x, float y, const char* text) {
  _gcheck();
  gmove(x, y);
  gtext(text);
}

void gtextjustify(int16_t horizontal, int16_t vertical) {
  _gcheck();
  pc::settextjustify(horizontal, vertical);
}

void gtextglyph(uint8_t code, const uint8_t* rows, uint32_t code_point) {
  _gcheck();
  pc::setuserchar(code, rows, code_point);
}

namespace {

// A ratio's 128 steps leave room to halve it down to what the adapter's
// 16-bit multipliers can hold; a negative multiplier counts as positive.
void reduce(int32_t& mul, int32_t& div, int32_t limit) {
  if (mul < 0) mul = int32_t(0u - uint32_t(mul));  // INT32_MIN stays as it is
  if (div == 1) {
    mul = int32_t(uint32_t(mul) << 7);
    div = int32_t(uint32_t(div) << 7);
  }
  while (mul > limit) {
    mul >>= 1;
    div >>= 1;
  }
}

}  // namespace

void gtextsize(int32_t mulx, int32_t divx, int32_t muly, int32_t divy) {
  _gcheck();
  reduce(mulx, divx, pc::getmaxx());
  reduce(muly, divy, pc::getmaxy());
  pc::setusercharsize(int16_t(mulx), int16_t(divx), int16_t(muly), int16_t(divy));
}
