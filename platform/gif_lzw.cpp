// Greedy LZW as GIF decoders expect it: codes packed from the low bit, the
// width growing when a new code needs another bit, a clear code when the
// 4096 codes are used up.
//
// Most of a frame is the one "unchanged" pixel, and greedy LZW meets a run of
// it with the strings of that pixel alone, each one longer than the last.
// Those strings are kept by length, so a run is matched by arithmetic on its
// length, found eight pixels at a time; the stream is the same as the
// pixel-by-pixel walk would give.
#include "platform/gif_lzw.h"

#include <bit>
#include <cstring>

namespace pc {

namespace {

constexpr int ROOTS = 1 << GIF_LZW_ROOT_BITS;
constexpr uint16_t CLEAR = ROOTS;
constexpr uint16_t END = ROOTS + 1;
constexpr uint16_t FIRST_FREE = ROOTS + 2;
constexpr int MAX_BITS = 12;
constexpr uint32_t MAX_CODES = 1u << MAX_BITS;

struct lzw_state {
  uint16_t child[MAX_CODES][ROOTS] = {};  // code of string + pixel; 0 = not yet a code
  uint16_t prefix[MAX_CODES] = {};        // the string a code extends, to undo child[]
  uint8_t last[MAX_CODES] = {};           // the pixel it extends it by
  uint16_t run_code[MAX_CODES + 1] = {};  // run_code[n]: the code of n run pixels
  uint32_t longest_run = 1;               // run_code[1..longest_run] exist
  uint32_t next = FIRST_FREE;             // the next code to assign
  int bits = GIF_LZW_ROOT_BITS + 1;       // width of the codes written now
  uint64_t acc = 0;                       // bits not yet a whole byte, low first
  int acc_bits = 0;
  std::vector<uint8_t> bytes;  // the code stream before sub-block framing
};

lzw_state s;

void put(uint16_t code) {
  s.acc |= uint64_t(code) << s.acc_bits;
  s.acc_bits += s.bits;
  if (s.acc_bits < 32) return;
  const size_t at = s.bytes.size();
  s.bytes.resize(at + 4);
  const uint32_t word = uint32_t(s.acc);
  std::memcpy(s.bytes.data() + at, &word, 4);
  s.acc >>= 32;
  s.acc_bits -= 32;
}

void start_table(uint8_t run_pixel) {
  for (uint32_t code = FIRST_FREE; code < s.next; ++code) s.child[s.prefix[code]][s.last[code]] = 0;
  s.next = FIRST_FREE;
  s.bits = GIF_LZW_ROOT_BITS + 1;
  s.run_code[1] = run_pixel;
  s.longest_run = 1;
}

// Gives string + pixel the next code; when none is left, a clear code
// starts a new table instead. Returns the new code, or 0.
uint16_t add(uint16_t string, uint8_t pixel, uint8_t run_pixel) {
  if (s.next == MAX_CODES) {
    put(CLEAR);
    start_table(run_pixel);
    return 0;
  }
  const uint16_t code = uint16_t(s.next++);
  s.child[string][pixel] = code;
  s.prefix[code] = string;
  s.last[code] = pixel;
  if (code == (1u << s.bits) && s.bits < MAX_BITS) ++s.bits;
  return code;
}

size_t run_length(const uint8_t* p, size_t n, uint8_t pixel) {
  const uint64_t all = 0x0101010101010101u * pixel;
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    uint64_t word;
    std::memcpy(&word, p + k, 8);
    if (word != all) return k + size_t(std::countr_zero(word ^ all) / 8);
  }
  while (k < n && p[k] == pixel) ++k;
  return k;
}

}  // namespace

void gif_lzw_encode(const uint8_t* pixels, size_t count, uint8_t run_pixel,
                    std::vector<uint8_t>* out) {
  s.bytes.clear();
  s.acc = 0;
  s.acc_bits = 0;
  start_table(run_pixel);
  put(CLEAR);
  if (count > 0) {
    uint16_t w = pixels[0];
    uint32_t w_run = pixels[0] == run_pixel ? 1 : 0;  // w is this many run pixels, or 0
    size_t i = 1;
    while (i < count) {
      const uint8_t c = pixels[i];
      if (w_run != 0 && c == run_pixel) {
        size_t left = run_length(pixels + i, count - i, run_pixel);
        for (;;) {
          const uint32_t grow = uint32_t(std::min<size_t>(s.longest_run - w_run, left));
          w_run += grow;
          left -= grow;
          i += grow;
          if (left == 0) break;
          // The run goes on past the longest string of it: its code, and one longer.
          put(s.run_code[w_run]);
          const uint16_t code = add(s.run_code[w_run], run_pixel, run_pixel);
          if (code != 0) s.run_code[++s.longest_run] = code;
          w_run = 1;
          --left;
          ++i;
          if (left == 0) break;
        }
        w = s.run_code[w_run];
        continue;
      }
      const uint16_t longer = s.child[w][c];
      ++i;
      if (longer != 0) {
        w = longer;
        w_run = 0;
        continue;
      }
      put(w);
      add(w, c, run_pixel);
      w = c;
      w_run = c == run_pixel ? 1 : 0;
    }
    put(w);
  }
  put(END);
  for (; s.acc_bits > 0; s.acc_bits -= 8, s.acc >>= 8) s.bytes.push_back(uint8_t(s.acc));

  out->push_back(GIF_LZW_ROOT_BITS);
  for (size_t at = 0; at < s.bytes.size(); at += 255) {
    const size_t n = std::min<size_t>(255, s.bytes.size() - at);
    out->push_back(uint8_t(n));
    out->insert(out->end(), s.bytes.begin() + long(at), s.bytes.begin() + long(at + n));
  }
  out->push_back(0);
}

}  // namespace pc
