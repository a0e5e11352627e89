// SPDX-License-Identifier: GPL-2.0-or-later
// The framebuffer and the pixel sink, its one writer.
#include "adapter_sink.h"

namespace pc {

uint8_t adapter_fb[ADAPTER_SCREEN_HEIGHT][ADAPTER_SCREEN_WIDTH];

pixel_sink sink;
uint8_t sink_toggled[ADAPTER_SCREEN_HEIGHT * ADAPTER_SCREEN_WIDTH / 8];

void sink_begin(bool xor_mode, bool several, uint8_t color) {
  sink.xor_mode = xor_mode;
  sink.several = several;
  sink.color = color;
  sink.clip = adapter_clip();
  // An inverted box stands for nothing drawn yet: sink_end skips display_mark while x0 is still
  // above x1.
  sink.x0 = sink.y0 = INT16_MAX;
  sink.x1 = sink.y1 = INT16_MIN;
  sink.pixels.clear();
}

void sink_end() {
  // Zeroes only the bytes that hold listed pixels, not the whole map, so the cost follows the
  // figure: entry 19 clears byte 2, entries 16 to 23 at once.
  for (uint32_t p : sink.pixels) sink_toggled[p >> 3] = 0;
  if (sink.x0 <= sink.x1) display_mark(sink.x0, sink.y0, sink.x1, sink.y1);
}

const uint8_t* adapter_screen() { return &adapter_fb[0][0]; }

uint8_t adapter_screen_pixel(int16_t x, int16_t y) {
  // Coordinates off the screen read as colour 0 and never index the framebuffer.
  if (x < 0 || y < 0 || x >= ADAPTER_SCREEN_WIDTH || y >= ADAPTER_SCREEN_HEIGHT) return 0;
  return adapter_fb[y][x];
}

}  // namespace pc
