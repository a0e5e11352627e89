// SPDX-License-Identifier: GPL-2.0-or-later
// The coded images of a GIF's recent frames, by their pixels: an animation
// that runs in cycles gives the same frame again and again, and coding it
// once is enough.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pc {

// The code stream gif_lzw_encode gave for exactly these pixels, if it is
// still kept; null otherwise. *hash receives what gif_repeat_keep needs.
const std::vector<uint8_t>* gif_repeat_find(const uint8_t* pixels, size_t count, uint64_t* hash);

// Keeps codes as the code stream of these pixels (whose gif_repeat_find gave
// hash), in place of the image kept longest.
void gif_repeat_keep(uint64_t hash, const uint8_t* pixels, size_t count, const uint8_t* codes,
                     size_t code_bytes);

// Forgets every kept image (a new GIF starts).
void gif_repeat_forget();

}  // namespace pc
