// SPDX-License-Identifier: GPL-2.0-or-later
// State and helpers shared by the adapter's source files.
#pragma once

#include <cstdint>

#include <tarvelin/adapter.h>

namespace pc {

struct adapter_state {
  bool graphics_on = false;            // between a successful initgraph and closegraph
  bool driver_registered = false;      // the program's driver was registered
  int16_t pending_error = ADAPTER_OK;  // kept until graphresult reads it; the first error wins
  char no_display_why[120] = "";       // the display's reason for the last failed open
  // The viewport in absolute pixels and its clipping flag.
  viewport_settings vp = {0, 0, ADAPTER_SCREEN_WIDTH - 1, ADAPTER_SCREEN_HEIGHT - 1, 1};
  int16_t cp_x = 0;  // current position, pixels relative to the viewport
  int16_t cp_y = 0;
  int16_t color = ADAPTER_COLORS - 1;  // drawing colour
  // Style, user pattern and thickness of lines.
  line_settings line = {ADAPTER_LINE_SOLID, 0xFFFF, ADAPTER_THIN};
  int16_t write_mode = ADAPTER_COPY;  // ADAPTER_COPY or ADAPTER_XOR for the line operations
  fill_settings fill = {ADAPTER_FILL_SOLID, ADAPTER_COLORS - 1};  // fill pattern number and colour
  // The pattern of setfillpattern, one byte a row, bit 7 leftmost.
  uint8_t user_pattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // Font, direction, size and justification.
  text_settings text = {ADAPTER_FONT_BITMAP, ADAPTER_HORIZ_DIR, 1, ADAPTER_LEFT_TEXT,
                        ADAPTER_TOP_TEXT};
  int16_t user_mx = 1;  // setusercharsize: x multiplier
  int16_t user_dx = 1;  // x divisor
  int16_t user_my = 1;  // y multiplier
  int16_t user_dy = 1;  // y divisor
};

extern adapter_state adapter;

// The framebuffer belongs to the pixel sink (adapter_sink.h), its one
// writer; the adapter reads it through adapter_screen().

// Absolute screen pixels that drawing may change: the viewport when clipping
// is on, else the whole screen.
struct adapter_clip_box {
  int16_t x0, y0, x1, y1;
};
adapter_clip_box adapter_clip();

// The glyphs text draws: the code page's, or a copy with the program's own
// characters. initgraph gives the code page's back.
extern const uint8_t* adapter_glyphs;
void adapter_reset_glyphs();

void adapter_set_error(int16_t code);
// True when graphics are on; otherwise notes the error for graphresult.
bool adapter_drawing_allowed();

// The 8 x 8 fill pattern in force, one byte a row (bit 7 leftmost).
const uint8_t* adapter_fill_bits();
// Fills absolute pixels x0..x1 of row y (already clipped) with the fill setting.
void adapter_fill_span(int16_t y, int16_t x0, int16_t x1);

// The 16-bit pattern of the line style in force.
uint16_t adapter_line_bits();

// Closes graphics and clears the framebuffer and every setting (tests).
void adapter_reset();

// Back to the EGA palette (graphdefaults and adapter_reset).
void adapter_palette_defaults();

}  // namespace pc
