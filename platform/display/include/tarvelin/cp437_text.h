// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437 and Unicode: typed text to keyboard codes (the window system
// hands over UTF-8, the lesson reads code page 437 bytes as the DOS keyboard
// delivered them), and the screen's text to UTF-8 for its readers.
#pragma once

#include <cstdint>

namespace pc {

// The code page 437 byte of a Unicode code point; 0 when it has none (control
// characters have none either: they come as keys, not as text).
uint8_t cp437_from_unicode(uint32_t code_point);

// The code point of what the font draws at a byte: the code page's
// characters, and its pictures at the control codes (U+263A at 0x01, U+2302
// at 0x7F; 0x00 is blank).
uint32_t cp437_to_unicode(uint8_t byte);

// The UTF-8 of length code page 437 bytes, as cp437_to_unicode reads them,
// zero-terminated; out holds at least 3 * length + 1 bytes. With own (256
// code points, each up to U+FFFF), a byte whose entry is not 0 means that
// character instead.
void cp437_to_utf8(const char* bytes, int length, char* out, const uint32_t* own = nullptr);

// Converts UTF-8 text into code page 437 bytes, dropping what has no byte and
// malformed sequences. Returns the number of bytes written to out.
int cp437_from_utf8(const char* text, uint8_t* out, int out_size);

}  // namespace pc
