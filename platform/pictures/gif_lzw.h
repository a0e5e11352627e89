// SPDX-License-Identifier: GPL-2.0-or-later
// The LZW code stream of one GIF image of 5-bit pixels (the 16 colours and
// the "unchanged" one), with its sub-block framing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

constexpr int GIF_LZW_ROOT_BITS = 5;
constexpr int GIF_LZW_PIXELS = 17;  // pixels are below this: the 16 colours and "unchanged"

// Appends the minimum code size byte, the data sub-blocks and their
// terminator to *out; every pixel must be below GIF_LZW_PIXELS. Long runs of
// one pixel cost per code, not per pixel.
void gif_lzw_encode(const uint8_t* pixels, size_t count, std::vector<uint8_t>* out);

// The same bytes, found the plain way: the table followed a pixel at a time.
void gif_lzw_encode_plain(const uint8_t* pixels, size_t count, std::vector<uint8_t>* out);

}  // namespace pc
