// State and helpers shared by the adapter's source files.
#pragma once

#include <cstdint>

#include "platform/adapter.h"

struct adapter_state {
  bool graphics_on;          // between a successful initgraph and closegraph
  bool driver_registered;    // the program's driver was registered
  int16_t pending_error;     // kept until graphresult reads it; the first error wins
  char no_display_why[120];  // the display's reason for the last failed open
  viewport_settings vp;      // the viewport in absolute pixels and its clipping flag
  int16_t cp_x, cp_y;        // current position, relative to the viewport
  int16_t color;             // drawing colour
  line_settings line;        // style, user pattern and thickness of lines
  int16_t write_mode;        // 0 copy, 1 XOR for the line operations
  fill_settings fill;        // fill pattern number and colour
  uint8_t user_pattern[8];   // the pattern of setfillpattern
  text_settings text;        // font, direction, size and justification
  int16_t user_mx, user_dx, user_my, user_dy;  // setusercharsize
};

extern adapter_state adapter;
extern uint8_t adapter_fb[ADAPTER_SCREEN_HEIGHT][ADAPTER_SCREEN_WIDTH];

// Absolute screen pixels that drawing may change: the viewport when clipping
// is on, else the whole screen.
struct adapter_clip_box {
  int16_t x0, y0, x1, y1;
};
adapter_clip_box adapter_clip();

void adapter_set_error(int16_t code);
// True when graphics are on; otherwise notes the error for graphresult.
bool adapter_drawing_allowed();

// The 8 x 8 fill pattern in force, one byte a row (bit 7 leftmost).
const uint8_t* adapter_fill_bits();
// Fills absolute pixels x0..x1 of row y (already clipped) with the fill setting.
void adapter_fill_span(int16_t y, int16_t x0, int16_t x1);

// The 16-bit pattern of the line style in force.
uint16_t adapter_line_bits();
