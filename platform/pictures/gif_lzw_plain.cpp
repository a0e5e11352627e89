// SPDX-License-Identifier: GPL-2.0-or-later
// Greedy LZW the plain way, a pixel at a time against a fresh table: what
// the fast coder of gif_lzw.cpp is held to, byte for byte.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gif_lzw.h"

namespace pc {

void gif_lzw_encode_plain(const uint8_t* pixels, size_t count, std::vector<uint8_t>* out) {
  constexpr uint32_t clear = 1u << GIF_LZW_ROOT_BITS, end = clear + 1, first_free = clear + 2;
  constexpr uint32_t max_codes = 4096;
  std::vector<uint16_t> child(size_t(max_codes) * GIF_LZW_PIXELS);  // 0 = no such string
  uint32_t next = first_free;
  int bits = GIF_LZW_ROOT_BITS + 1;
  std::vector<uint8_t> stream;
  uint32_t acc = 0;
  int acc_bits = 0;
  auto put = [&](uint32_t code) {
    acc |= code << acc_bits;
    for (acc_bits += bits; acc_bits >= 8; acc_bits -= 8, acc >>= 8) stream.push_back(uint8_t(acc));
  };
  auto restart = [&] {
    std::fill(child.begin(), child.end(), 0);
    next = first_free;
    bits = GIF_LZW_ROOT_BITS + 1;
  };
  put(clear);
  if (count > 0) {
    uint32_t w = pixels[0];
    for (size_t i = 1; i < count; ++i) {
      const uint8_t c = pixels[i];
      uint16_t& longer = child[w * GIF_LZW_PIXELS + c];
      if (longer != 0) {
        w = longer;
        continue;
      }
      put(w);
      if (next == max_codes) {
        put(clear);
        restart();
      } else {
        longer = uint16_t(next);
        // A decoder widens when its table reaches 1 << bits codes, a code
        // behind: the coder widens on assigning that code.
        if (next++ == (1u << bits) && bits < 12) ++bits;
      }
      w = c;
    }
    put(w);
    // The decoder adds a string for the last code too, and widens for it.
    if (next == (1u << bits) && bits < 12) ++bits;
  }
  put(end);
  if (acc_bits > 0) stream.push_back(uint8_t(acc));

  out->push_back(GIF_LZW_ROOT_BITS);
  for (size_t at = 0; at < stream.size(); at += 255) {
    const size_t n = std::min<size_t>(255, stream.size() - at);
    out->push_back(uint8_t(n));
    out->insert(out->end(), stream.begin() + long(at), stream.begin() + long(at + n));
  }
  out->push_back(0);
}

}  // namespace pc
