// SPDX-License-Identifier: GPL-2.0-or-later
// Characters the 8 x 8 font of code page 437 lacks, drawn in its manner:
// two-pixel strokes, the last column free for the gap, the base line on row 6.
#include <tarvelin/graphics.h>
#include "explorer.h"

const uint8_t explorer_glyphs[4][8] = {
    {0x60, 0x30, 0x18, 0x38, 0x6C, 0xCC, 0xC6, 0x00},  // lambda
    {0x38, 0x6C, 0x6C, 0x7C, 0x6C, 0x6C, 0x38, 0x00},  // theta
    {0x00, 0x00, 0x00, 0x38, 0x6C, 0x6C, 0x6C, 0x38},  // subscript 0
    {0x00, 0x00, 0x00, 0xC6, 0xE6, 0xD6, 0xCE, 0xC6},  // subscript N
};

namespace {

constexpr int GLYPH_PLANES = 4;

// The cell under the glyph is read back and only the glyph's pixels are set,
// so the background stays as with the font's own characters.
void draw_glyph(const uint8_t* rows) {
  const float x = gstate.cur_x, y = gstate.cur_y;
  // Bottom-justified text has the cell's last row on the current point.
  const float left = x, top = float(double(y) + gdy(-7));
  const float right = float(double(x) + gdx(7)), bottom = y;
  const bool inside = _gdevx(left) >= 0 && _gdevy(top) >= 0 &&
                      _gdevx(right) <= gstate.vp_right - gstate.vp_left &&
                      _gdevy(bottom) <= gstate.vp_bottom - gstate.vp_top;
  uint8_t image[4 + 8 * GLYPH_PLANES];
  if (!inside || gimagesize(left, top, right, bottom) != sizeof image) {
    // A cell that leaves the viewport is left out whole; the images would
    // end the program there.
    gmove(float(double(x) + gdx(8)), y);
    return;
  }
  ggetimage(left, top, right, bottom, image);
  const int16_t colour = gstate.color;
  for (int row = 0; row < 8; ++row) {
    for (int p = 0; p < GLYPH_PLANES; ++p) {
      uint8_t& plane = image[4 + row * GLYPH_PLANES + p];
      const bool bit = (colour >> (GLYPH_PLANES - 1 - p)) & 1;
      plane = uint8_t(bit ? plane | rows[row] : plane & ~rows[row]);
    }
  }
  gputimage(left, top, image, 0);
  gmove(float(double(x) + gdx(8)), y);
}

}  // namespace

void explorer_text(float x, float y, const char* text) {
  gmove(x, y);
  char piece[128];
  size_t n = 0;
  for (const char* p = text;; ++p) {
    const bool own = *p >= GLYPH_LAMBDA && *p <= GLYPH_SUB_N;
    if ((own || *p == '\0' || n + 1 == sizeof piece) && n > 0) {
      piece[n] = '\0';
      gtext(piece);
      n = 0;
    }
    if (*p == '\0') break;
    if (own)
      draw_glyph(explorer_glyphs[*p - GLYPH_LAMBDA]);
    else
      piece[n++] = *p;
  }
}
