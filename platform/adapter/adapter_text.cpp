// SPDX-License-Identifier: GPL-2.0-or-later
// Text in the 8 x 8 bitmap font of code page 437.
#include <algorithm>
#include <cstring>

#include <tarvelin/display.h>
#include <tarvelin/screen_text.h>
#include "adapter_internal.h"
#include "adapter_sink.h"

namespace pc {

const uint8_t* adapter_glyphs = adapter_font_8x8;

namespace {

// The font with the program's own characters, once it has any.
uint8_t own_glyphs[256 * 8];

struct text_scale {
  int x, y;  // screen pixels per font pixel
};

int ratio(int16_t mul, int16_t div) {
  if (div <= 0 || mul <= 0) return 1;
  const int r = mul / div;
  return r < 1 ? 1 : r;
}

// Size 0 takes the user size of setusercharsize; a size n >= 1 magnifies n times.
text_scale scale() {
  if (adapter.text.charsize >= 1) return {adapter.text.charsize, adapter.text.charsize};
  return {ratio(adapter.user_mx, adapter.user_dx), ratio(adapter.user_my, adapter.user_dy)};
}

void draw_text(int16_t x, int16_t y, const char* text) {
  const text_scale s = scale();
  const int length = int(std::strlen(text));
  if (length == 0) return;
  const bool vertical = adapter.text.direction == ADAPTER_VERT_DIR;
  // Along the text and across it, in screen pixels.
  const int along = 8 * s.x * length, across = 8 * s.y;
  const int box_w = vertical ? across : along, box_h = vertical ? along : across;
  int left = adapter.vp.left + x, top = adapter.vp.top + y;
  switch (adapter.text.horiz) {
    case ADAPTER_CENTER_TEXT:
      left -= box_w / 2;
      break;
    case ADAPTER_RIGHT_TEXT:
      left -= box_w - 1;
      break;
    default:
      break;
  }
  switch (adapter.text.vert) {
    case ADAPTER_TOP_TEXT:
      break;
    case ADAPTER_CENTER_TEXT:
      top -= box_h / 2;
      break;
    default:  // bottom: the cell's last row on y
      top -= box_h - 1;
      break;
  }
  const adapter_clip_box clip = adapter_clip();
  const uint8_t color = uint8_t(adapter.color & 0x0F);
  const bool unclipped = left >= clip.x0 && top >= clip.y0 && left + box_w - 1 <= clip.x1 &&
                         top + box_h - 1 <= clip.y1;
  if (!vertical && s.x == 1 && s.y == 1 && unclipped) {  // the panels' common case
    for (int row = 0; row < 8; ++row)
      for (int k = 0; k < length; ++k)
        sink_mask8(left + 8 * k, top + row, adapter_glyphs[uint8_t(text[k]) * 8 + row], color);
    sink_mark_text(left, top, left + box_w - 1, top + 7, color, text, length);
    return;
  }
  // Along the text a glyph column is s.x pixels wide, across it a glyph row
  // is s.y pixels high; each set font pixel becomes one clipped block.
  for (int k = 0; k < length; ++k) {
    const uint8_t* glyph = &adapter_glyphs[uint8_t(text[k]) * 8];
    for (int row = 0; row < 8; ++row) {
      if (glyph[row] == 0) continue;
      for (int col = 0; col < 8; ++col) {
        if (!(glyph[row] & (0x80 >> col))) continue;
        const int along_at = (k * 8 + col) * s.x, across_at = row * s.y;
        int x0, y0, x1, y1;
        if (vertical) {  // a quarter turn counter-clockwise: reads upwards
          x0 = left + across_at;
          x1 = x0 + s.y - 1;
          y1 = top + box_h - 1 - along_at;
          y0 = y1 - s.x + 1;
        } else {
          x0 = left + along_at;
          x1 = x0 + s.x - 1;
          y0 = top + across_at;
          y1 = y0 + s.y - 1;
        }
        x0 = std::max(x0, int(clip.x0));
        y0 = std::max(y0, int(clip.y0));
        x1 = std::min(x1, int(clip.x1));
        y1 = std::min(y1, int(clip.y1));
        sink_box(x0, y0, x1, y1, color);
      }
    }
  }
  const int mx0 = std::max(left, int(clip.x0)), my0 = std::max(top, int(clip.y0));
  const int mx1 = std::min(left + box_w - 1, int(clip.x1));
  const int my1 = std::min(top + box_h - 1, int(clip.y1));
  if (mx0 <= mx1 && my0 <= my1) sink_mark_text(mx0, my0, mx1, my1, color, text, length);
}

}  // namespace

void adapter_reset_glyphs() {
  if (adapter_glyphs == adapter_font_8x8) return;
  adapter_glyphs = adapter_font_8x8;
  // The model keeps what it already has: only the bytes given a meaning change.
  for (int code = 1; code < 256; ++code) screen_text_character(uint8_t(code), 0);
}

bool setuserchar(uint8_t code, const uint8_t rows[8], uint32_t code_point) {
  if (code == 0 || rows == nullptr || code_point > 0xFFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF))
    return false;
  if (adapter_glyphs != own_glyphs) {
    std::memcpy(own_glyphs, adapter_font_8x8, sizeof own_glyphs);
    adapter_glyphs = own_glyphs;
  }
  std::memcpy(&own_glyphs[code * 8], rows, 8);
  screen_text_character(code, code_point);
  return true;
}

void outtext(const char* text) {
  if (!adapter_drawing_allowed()) return;
  draw_text(adapter.cp_x, adapter.cp_y, text);
  if (adapter.text.direction == ADAPTER_HORIZ_DIR && adapter.text.horiz == ADAPTER_LEFT_TEXT)
    adapter.cp_x = int16_t(adapter.cp_x + textwidth(text));
}

void outtextxy(int16_t x, int16_t y, const char* text) {
  if (!adapter_drawing_allowed()) return;
  draw_text(x, y, text);
}

int16_t textheight(const char*) { return int16_t(8 * scale().y); }

int16_t textwidth(const char* text) { return int16_t(8 * scale().x * int(std::strlen(text))); }

void settextstyle(int16_t font, int16_t direction, int16_t charsize) {
  if (font != ADAPTER_FONT_BITMAP) adapter_set_error(ADAPTER_ERR_INVALID_FONT);
  adapter.text.font = ADAPTER_FONT_BITMAP;
  adapter.text.direction = direction == ADAPTER_VERT_DIR ? ADAPTER_VERT_DIR : ADAPTER_HORIZ_DIR;
  adapter.text.charsize = charsize < 0 ? 1 : charsize;
}

void settextjustify(int16_t horiz, int16_t vert) {
  if (horiz < 0 || horiz > 2 || vert < 0 || vert > 2) {
    adapter_set_error(ADAPTER_ERR_GENERIC);
    return;
  }
  adapter.text.horiz = horiz;
  adapter.text.vert = vert;
}

void gettextsettings(text_settings* settings) { *settings = adapter.text; }

void setusercharsize(int16_t multx, int16_t divx, int16_t multy, int16_t divy) {
  // The ratios are asked for to be used: the size in force becomes the user
  // size, which a later settextstyle may change again.
  adapter.text.charsize = 0;
  adapter.user_mx = multx;
  adapter.user_dx = divx;
  adapter.user_my = multy;
  adapter.user_dy = divy;
}

}  // namespace pc
