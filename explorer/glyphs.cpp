// SPDX-License-Identifier: GPL-2.0-or-later
// Characters the 8 x 8 font of code page 437 lacks, drawn in its manner:
// two-pixel strokes, the last column free for the gap, the base line on row 6.
// They go into the toolkit's font, so that they are drawn, clipped and read
// out to the screen's readers like any other character.
#include <tarvelin/graphics.h>
#include "explorer.h"

const uint8_t explorer_glyphs[GLYPH_COUNT][8] = {
    {0x60, 0x30, 0x18, 0x38, 0x6C, 0xCC, 0xC6, 0x00},  // lambda
    {0x38, 0x6C, 0x6C, 0x7C, 0x6C, 0x6C, 0x38, 0x00},  // theta
    {0x00, 0x00, 0x00, 0x38, 0x6C, 0x6C, 0x6C, 0x38},  // subscript 0
    {0x00, 0x00, 0x00, 0xC6, 0xE6, 0xD6, 0xCE, 0xC6},  // subscript N
};

namespace {

// What each means to a reader: Unicode has no subscript capital N, and the
// small one reads the same aloud.
constexpr uint32_t GLYPH_CODE_POINTS[GLYPH_COUNT] = {0x03BB, 0x03B8, 0x2080, 0x2099};

}  // namespace

void explorer_define_glyphs() {
  for (int g = 0; g < GLYPH_COUNT; ++g)
    gtextglyph(uint8_t(GLYPH_LAMBDA + g), explorer_glyphs[g], GLYPH_CODE_POINTS[g]);
}
