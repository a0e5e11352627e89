// SPDX-License-Identifier: GPL-2.0-or-later
// The arithmetic of the window display, kept apart from SDL so that the
// window and the browser share it and it is tested headless: how large the
// 640 x 480 picture is shown and where in a window of any size, how each
// window pixel of a fractionally scaled picture mixes the screen pixels it
// covers, how window positions map back to screen pixels, and the software
// pointer composited into a row of palette indices. All sizes are device
// pixels.
#pragma once

#include <cstdint>
#include <vector>

#include <tarvelin/display.h>

namespace pc {

struct window_frame {
  int32_t window_w = 1, window_h = 1;        // the window's drawable size
  int32_t picture_w = 640, picture_h = 480;  // the scaled picture inside it
  int32_t left = 0, top = 0;                 // its top-left corner; the rest is letterbox
  int32_t whole_scale = 1;  // window pixels per screen pixel, or 0 for a smooth fractional scale
};

// The picture for a window (fills_screen false) or a fullscreen window
// (true). A window shows the largest whole multiple that fits unless it
// leaves less than 85 % of the scale that fits; fullscreen always fills the
// screen's height or width. Otherwise the picture is the largest 4:3 one that
// fits, reduced smoothly from the next whole multiple. Centred either way.
window_frame window_frame_fit(int32_t window_w, int32_t window_h, bool fills_screen);

// The size a window opens at on a screen whose free area is screen_w x
// screen_h: its picture with no letterbox, never below 640 x 480.
void window_frame_opening_size(int32_t screen_w, int32_t screen_h, int32_t* window_w,
                               int32_t* window_h);

// One axis of a smooth fractional scale: window pixel i of the picture (0 at
// the picture's edge) mixes screen pixels first[i] .. first[i] + count[i] - 1,
// each with its share weight[offset[i] + k] of WINDOW_FRAME_WEIGHT_ONE (the
// shares of one window pixel add up to exactly that, so an even area keeps
// its colour exactly).
constexpr uint32_t WINDOW_FRAME_WEIGHT_ONE = 256;
struct window_frame_axis {
  std::vector<int16_t> first, count;
  std::vector<int32_t> offset;
  std::vector<uint16_t> weight;
  int32_t most_taps = 0;  // the largest count
};
// picture_length window pixels showing screen_length screen pixels.
void window_frame_axis_build(int32_t screen_length, int32_t picture_length,
                             window_frame_axis* axis);

// Window pixels of picture columns c0..c1 and rows r0..r1 (0 at the
// picture's corner) of a smooth fractional scale, as 0xRRGGBB into out (row
// r0 first, out_pitch pixels apart). indices holds the palette indices of
// every screen pixel those window pixels mix, from screen column sx0 and row
// sy0 on, stride bytes a row; palette maps index to 0xRRGGBB.
void window_frame_mix_block(const window_frame_axis& columns, const window_frame_axis& rows,
                            const uint8_t* indices, int32_t sx0, int32_t sy0, int32_t stride,
                            const uint32_t* palette, int32_t c0, int32_t c1, int32_t r0, int32_t r1,
                            uint32_t* out, int32_t out_pitch);

// The window columns (rows) whose pixels show any of screen columns x0..x1
// (rows y0..y1): from *first to *last, inclusive.
void window_frame_cover_columns(const window_frame& frame, int32_t x0, int32_t x1, int32_t* first,
                                int32_t* last);
void window_frame_cover_rows(const window_frame& frame, int32_t y0, int32_t y1, int32_t* first,
                             int32_t* last);

// First window column (row) whose position maps back to screen column x (row
// y); x = 640 (y = 480) gives the column (row) just past the picture.
int32_t window_frame_column(const window_frame& frame, int32_t x);
int32_t window_frame_row(const window_frame& frame, int32_t y);

// The screen pixel under a window position, clamped to the screen.
int16_t window_frame_screen_x(const window_frame& frame, int32_t window_x);
int16_t window_frame_screen_y(const window_frame& frame, int32_t window_y);

// The window position that shows screen pixel (x, y), for warping the system
// pointer: the middle of the window pixels that map back to it.
void window_frame_window_pos(const window_frame& frame, int16_t x, int16_t y, int32_t* window_x,
                             int32_t* window_y);

// Palette indices of screen row y, columns x0..x1, with the pointer
// composited where it covers them (AND 1 XOR 0 keeps the pixel, AND 0 XOR 0
// black, AND 0 XOR 1 white, AND 1 XOR 1 inverts it).
void window_frame_compose_row(const uint8_t* screen, int16_t y, int16_t x0, int16_t x1,
                              const display_pointer& pointer, uint8_t* out);

}  // namespace pc
