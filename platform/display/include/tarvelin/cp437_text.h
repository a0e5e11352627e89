// SPDX-License-Identifier: GPL-2.0-or-later
// Typed text to keyboard codes: the window system hands over UTF-8, the
// lesson reads code page 437 bytes as the DOS keyboard delivered them.
#pragma once

#include <cstdint>

namespace pc {

// The code page 437 byte of a Unicode code point; 0 when it has none (control
// characters have none either: they come as keys, not as text).
uint8_t cp437_from_unicode(uint32_t code_point);

// Converts UTF-8 text into code page 437 bytes, dropping what has no byte and
// malformed sequences. Returns the number of bytes written to out.
int cp437_from_utf8(const char* text, uint8_t* out, int out_size);

}  // namespace pc
