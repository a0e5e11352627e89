// SPDX-License-Identifier: GPL-2.0-or-later
// The pixel sink: the one writer of the framebuffer, for every primitive.
// Everything else only reads it: adapter_screen(), or sink_screen_row
// within the adapter.
//
// A primitive opens the sink with its write mode and colour, writes pixels
// it has already clipped, widens the sink's bounds over what it wrote, and
// closes it, which marks the changed box for the display. In XOR mode each
// distinct pixel of a primitive is toggled once only, so that corners and
// overlapping widening do not cancel out and a figure drawn twice vanishes;
// a figure whose pixels may repeat (several lines, a thick arc's ring over
// its outline) opens the sink with `several` and keeps a map of what it
// toggled.
//
// The fast operations below write without the map and without marking:
// they serve copy mode and figures that never meet themselves, and the
// caller widens the bounds once for all of their pixels. They take the
// colour as an argument: the pixel stores may alias anything reached
// through memory, the sink included, so the caller holds it in a local.
//
// Fills, text and images write whole runs, rows and the screen through the
// operations at the end, already clipped, and mark what they changed
// themselves through the marks below: they never need the sink's mode, map
// or bounds.
//
// The marks also keep the model of the screen's text (<tarvelin/screen_text.h>):
// an area written over hides the text under it, text written is recorded.
// Lines and pixels mark through sink_end and sink_point and hide nothing: a
// frame drawn round a label leaves it readable.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <tarvelin/display.h>
#include <tarvelin/screen_text.h>
#include "adapter_internal.h"
#include "image_kernels.h"

namespace pc {

struct pixel_sink {
  bool xor_mode = false;       // toggle each pixel once instead of writing the colour
  bool several = false;        // XOR: the figure's pixels may repeat
  uint8_t color = 0;           // the drawing colour
  adapter_clip_box clip = {};  // absolute pixels the primitive may change
  // Bounds of what was written, absolute pixels, for the display; set afresh
  // by each primitive.
  int16_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  std::vector<uint32_t> pixels;  // XOR of several: the pixels toggled, as y * width + x
};

// The screen, a byte a pixel, the colour in the low four bits: written
// only through the operations here.
extern uint8_t adapter_fb[ADAPTER_SCREEN_HEIGHT][ADAPTER_SCREEN_WIDTH];

// Row y of the screen to read, for the adapter's own scans: the same
// address as the array's, known at compile time, where adapter_screen() is
// a call.
inline const uint8_t* sink_screen_row(int y) { return adapter_fb[y]; }

extern pixel_sink sink;

// XOR mode: a bit a pixel, set where the primitive in progress has toggled
// it; all 0 between primitives (sink_end clears what pixels lists). Bits,
// not bytes: the lines of a primitive lie all over the screen, and a byte a
// pixel touched a page for every few of them.
extern uint8_t sink_toggled[ADAPTER_SCREEN_HEIGHT * ADAPTER_SCREEN_WIDTH / 8];

// Opens the sink for a primitive in the clip box in force.
void sink_begin(bool xor_mode, bool several, uint8_t color);
inline void sink_begin(bool xor_mode, bool several = false) {
  sink_begin(xor_mode, several, uint8_t(adapter.color & 0x0F));
}

// Clears the XOR map and marks what was written.
void sink_end();

inline void sink_widen(int x0, int y0, int x1, int y1) {
  sink.x0 = int16_t(std::min<int>(sink.x0, x0));
  sink.y0 = int16_t(std::min<int>(sink.y0, y0));
  sink.x1 = int16_t(std::max<int>(sink.x1, x1));
  sink.y1 = int16_t(std::max<int>(sink.y1, y1));
}

// One pixel already known to lie inside the clip box, in the sink's mode.
inline void sink_write(int x, int y) {
  if (!sink.xor_mode) {
    adapter_fb[y][x] = sink.color;
    return;
  }
  if (sink.several) {
    const uint32_t p = uint32_t(y) * ADAPTER_SCREEN_WIDTH + uint32_t(x);
    const uint8_t bit = uint8_t(1u << (p & 7));
    if (sink_toggled[p >> 3] & bit) return;
    sink_toggled[p >> 3] |= bit;
    sink.pixels.push_back(p);
  }
  adapter_fb[y][x] ^= sink.color;
}

// One pixel already known to lie inside the clip box, in copy mode.
inline void sink_copy(int x, int y) { adapter_fb[y][x] = sink.color; }

// A lone pixel of its own colour in copy mode, clipped to the clip box in
// force and marked: a whole primitive, with no sink_begin or sink_end.
inline void sink_point(int x, int y, uint8_t color) {
  const adapter_clip_box clip = adapter_clip();
  if (x < clip.x0 || x > clip.x1 || y < clip.y0 || y > clip.y1) return;
  adapter_fb[y][x] = color;
  display_mark(int16_t(x), int16_t(y), int16_t(x), int16_t(y));
}

// --- fast operations: no map, no marking --------------------------------------------

template <bool XOR>
inline void sink_store(uint8_t& pixel, uint8_t color) {
  if (XOR)
    pixel ^= color;
  else
    pixel = color;
}

// One step along a line at (x, y), widened to the neighbours `side` apart
// (1: left and right, the screen's width: above and below) when thick.
template <bool XOR, bool THICK>
inline void sink_step(int x, int y, ptrdiff_t side, uint8_t color) {
  uint8_t* p = &adapter_fb[y][x];
  sink_store<XOR>(p[0], color);
  if (THICK) {
    sink_store<XOR>(p[-side], color);
    sink_store<XOR>(p[side], color);
  }
}

// count steps from (x, y), each `stride` bytes after the last: a line along
// an axis, whose pixels lie a fixed stride apart.
template <bool XOR, bool THICK>
inline void sink_stride(int x, int y, ptrdiff_t stride, ptrdiff_t side, int64_t count,
                        uint8_t color) {
  uint8_t* p = &adapter_fb[y][x];
  for (int64_t i = 0; i < count; ++i, p += stride) {
    sink_store<XOR>(p[0], color);
    if (THICK) {
      sink_store<XOR>(p[-side], color);
      sink_store<XOR>(p[side], color);
    }
  }
}

// Pixels x0..x1 of row y, x0 <= x1.
template <bool XOR>
inline void sink_run(int y, int x0, int x1, uint8_t color) {
  uint8_t* row = adapter_fb[y];
  if (!XOR) {
    std::memset(row + x0, color, size_t(x1 - x0 + 1));
    return;
  }
  for (int x = x0; x <= x1; ++x) row[x] ^= color;
}

// --- runs, rows and the screen: no mode, no marking -----------------------------------

// The whole screen colour 0.
inline void sink_clear() { std::memset(adapter_fb, 0, sizeof adapter_fb); }

// Pixels x0..x1 of row y, x0 <= x1, from a pattern row whose bit 7 falls on
// the columns that are multiples of eight: the colour where a bit is set,
// 0 where it is clear.
inline void sink_pattern_run(int y, int x0, int x1, uint8_t bits, uint8_t color) {
  uint8_t* row = adapter_fb[y];
  if (bits == 0xFF || bits == 0x00) {
    std::memset(row + x0, bits ? color : 0, size_t(x1 - x0 + 1));
    return;
  }
  for (int x = x0; x <= x1; ++x) row[x] = (bits >> (7 - (x & 7))) & 1 ? color : 0;
}

// `mark` set in pixels x0..x1 of row y: the flood fill's note of what it
// reached, in bits no colour uses. A plain loop, which the compiler turns
// into the widest stores there are.
inline void sink_mark_run(int y, int x0, int x1, uint8_t mark) {
  uint8_t* row = adapter_fb[y];
  for (int x = x0; x <= x1; ++x) row[x] |= mark;
}

// The colour in the pixels x..x + 7 of row y whose bit of `bits` is set,
// bit 7 leftmost; the others keep theirs. A glyph's row of eight pixels.
inline void sink_mask8(int x, int y, uint8_t bits, uint8_t color) {
  uint8_t* out = &adapter_fb[y][x];
  for (int col = 0; col < 8; ++col)
    if (bits & (0x80 >> col)) out[col] = color;
}

// The colour in pixels x0..x1 of rows y0..y1; nothing when either is empty.
inline void sink_box(int x0, int y0, int x1, int y1, uint8_t color) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) adapter_fb[y][x] = color;
}

// Columns from..to of an image row in the planar layout of
// image_kernels.h, combined by op into row y from column x0 on.
inline void sink_image_row(int y, int x0, const uint8_t* planes, int plane_bytes, int from, int to,
                           int16_t op) {
  image_put_row(adapter_fb[y], x0, planes, plane_bytes, from, to, op);
}

// --- marks of areas, text and the screen ---------------------------------------------

// An area operation changed pixels x0..x1 of rows y0..y1.
inline void sink_mark_area(int x0, int y0, int x1, int y1) {
  display_mark(int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1));
  screen_text_cover(int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1));
}

// Part of an area whose mark is a box around more than it changed (a
// polygon's, a flood fill's): what it changed, to hide only the text there.
inline void sink_cover(int x0, int y0, int x1, int y1) {
  screen_text_cover(int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1));
}

// Text of `length` code page 437 bytes written into pixels x0..x1 of rows
// y0..y1 (clipped, not empty), in the colour.
inline void sink_mark_text(int x0, int y0, int x1, int y1, uint8_t color, const char* text,
                           int length) {
  display_mark(int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1));
  screen_text_written({int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1)}, color, text, length);
}

// The whole screen cleared: marked, no text left on it.
inline void sink_mark_screen() {
  display_mark(0, 0, ADAPTER_SCREEN_WIDTH - 1, ADAPTER_SCREEN_HEIGHT - 1);
  screen_text_clear();
}

// --- figures drawn through the sink ---------------------------------------------

// An elliptic arc in absolute pixels with the line thickness in force, in
// XOR or copy mode: ellipse draws it in copy mode whatever the write mode,
// which belongs to the line operations.
void adapter_arc(int cx, int cy, int16_t start_angle, int16_t end_angle, int rx, int ry,
                 bool xor_mode);

}  // namespace pc
