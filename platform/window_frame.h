// The arithmetic of the window display, kept apart from SDL so that it can be
// tested headless: where the 640 x 480 picture sits in a window of any size,
// how window positions map back to screen pixels, and the software pointer
// composited into a row of palette indices.
#pragma once

#include <cstdint>

#include "platform/display.h"

namespace pc {

struct window_frame {
  int32_t window_w, window_h;    // the window's drawable size in pixels
  int32_t picture_w, picture_h;  // the scaled picture inside it
  int32_t left, top;             // its top-left corner; the rest is letterbox
};

// The whole-number scale that fits, or, in a window smaller than the screen,
// the largest 4:3 picture that fits; centred either way.
window_frame window_frame_fit(int32_t window_w, int32_t window_h);

// First window column (row) showing screen column x (row y); x = 640
// (y = 480) gives the column (row) just past the picture.
int32_t window_frame_column(const window_frame& frame, int32_t x);
int32_t window_frame_row(const window_frame& frame, int32_t y);

// The screen pixel under a window position, clamped to the screen.
int16_t window_frame_screen_x(const window_frame& frame, int32_t window_x);
int16_t window_frame_screen_y(const window_frame& frame, int32_t window_y);

// The window position that shows screen pixel (x, y), for warping the system
// pointer: the middle of the pixel's scaled block.
void window_frame_window_pos(const window_frame& frame, int16_t x, int16_t y, int32_t* window_x,
                             int32_t* window_y);

// Palette indices of screen row y, columns x0..x1, with the pointer
// composited where it covers them (AND 1 XOR 0 keeps the pixel, AND 0 XOR 0
// black, AND 0 XOR 1 white, AND 1 XOR 1 inverts it).
void window_frame_compose_row(const uint8_t* screen, int16_t y, int16_t x0, int16_t x1,
                              const display_pointer& pointer, uint8_t* out);

}  // namespace pc
