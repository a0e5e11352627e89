// SPDX-License-Identifier: GPL-2.0-or-later
// Greedy LZW as GIF decoders expect it: codes packed from the low bit, the
// width growing when a new code needs another bit, a clear code when the
// 4096 codes are used up.
//
// Most of a frame is runs: of the one "unchanged" pixel, and of a colour that
// an unchanged stretch continues. Greedy LZW meets a run of a pixel with the
// strings of that pixel alone, each one longer than the last. Those strings
// are kept by pixel and length, so a run is matched by arithmetic on its
// length, found eight pixels at a time; the stream is the same as the
// pixel-by-pixel walk would give.
//
// The rest is strings that are no run: rows of scattered colours between
// unchanged stretches, much alike from row to row. Following the table a
// pixel at a time waits on each load before the next; a memo of where eight
// pixels lead from a code takes them in one look-up instead.
//
// gif_lzw_plain.cpp codes pixel by pixel; this coder must give its bytes.
#include "gif_lzw.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "gif_kernels.h"

namespace pc {

namespace {

constexpr int ROOTS = 1 << GIF_LZW_ROOT_BITS;
constexpr uint16_t CLEAR = ROOTS;
constexpr uint16_t END = ROOTS + 1;
constexpr uint16_t FIRST_FREE = ROOTS + 2;
constexpr int MAX_BITS = 12;
constexpr uint32_t MAX_CODES = 1u << MAX_BITS;

// The string table, kept between images: each image undoes only the codes
// it assigned.
struct lzw_table {
  // code of string + pixel; 0 = not yet a code. No wider than the pixels
  // used, as rows a cache line apart would double what a frame touches.
  uint16_t child[MAX_CODES][GIF_LZW_PIXELS] = {};
  uint16_t prefix[MAX_CODES] = {};  // the string a code extends, to undo child[]
  uint8_t last[MAX_CODES] = {};     // the pixel it extends it by
  uint16_t run_code[GIF_LZW_PIXELS][MAX_CODES + 1] = {};  // run_code[p][n]: the code of n pixels p
  uint32_t next = 0;  // the next code to assign; 0 before the first image
};

// All zero at first, so that the tables take no room in the program file.
lzw_table table;

// Where the table leads from a code over eight pixels, where it had all
// eight. A table only gains strings until it starts over, so an entry stays
// true for as long as its table: the tag holds the table's number beside
// the code, and a new table needs no clearing.
struct walk_memo {
  struct entry {
    uint64_t pixels;  // the eight pixels, the first in the low byte
    uint32_t tag;     // table number << MAX_BITS | the code walked from
    uint16_t to;      // the code of the string with the eight pixels
  };
  static constexpr int SLOT_BITS = 12;
  entry slot[1 << SLOT_BITS] = {};
  uint32_t table_number = 0;  // from 1 on; 0 is no table, the tag of an empty slot

  static size_t slot_of(uint64_t pixels, uint32_t code) {
    return size_t((pixels * 0x9E3779B97F4A7C15u) >> (64 - SLOT_BITS) ^ code);
  }
  void new_table() {
    if (++table_number < (1u << (32 - MAX_BITS))) return;
    *this = {};  // the numbers wrapped: old entries must not come back to life
    table_number = 1;
  }
};

walk_memo memo;
// Room for the code stream before sub-block framing, left uninitialised: a
// frame uses little of the room its pixels could need, and clearing the
// room of a whole screen would touch half a megabyte.
struct stream_room {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
};

stream_room stream;

// The state of one image's coding, a local so that the compiler may keep
// it in registers across the byte stores.
struct lzw_coder {
  uint8_t* out;                               // next byte of the stream
  uint32_t next = FIRST_FREE;                 // the next code to assign
  uint32_t longest_run[GIF_LZW_PIXELS] = {};  // run_code[p][1..longest_run[p]] exist
  int bits = GIF_LZW_ROOT_BITS + 1;           // width of the codes written now
  uint64_t acc = 0;                           // bits not yet whole bytes, low first
  int acc_bits = 0;

  void put(uint32_t code) {
    acc |= uint64_t(code) << acc_bits;
    acc_bits += bits;
    if (acc_bits < 32) return;
    const uint32_t word = uint32_t(acc);
    std::memcpy(out, &word, 4);
    out += 4;
    acc >>= 32;
    acc_bits -= 32;
  }

  void start_table() {
    memo.new_table();
    for (uint32_t code = FIRST_FREE; code < next; ++code)
      table.child[table.prefix[code]][table.last[code]] = 0;
    next = FIRST_FREE;
    bits = GIF_LZW_ROOT_BITS + 1;
    for (int p = 0; p < GIF_LZW_PIXELS; ++p) {
      table.run_code[p][1] = uint16_t(p);
      longest_run[p] = 1;
    }
  }

  // Gives string + pixel the next code; when none is left, a clear code
  // starts a new table instead. Returns the new code, or 0.
  uint16_t add(uint32_t string, uint8_t pixel) {
    if (next == MAX_CODES) {
      put(CLEAR);
      start_table();
      return 0;
    }
    const uint16_t code = uint16_t(next++);
    table.child[string][pixel] = code;
    table.prefix[code] = uint16_t(string);
    table.last[code] = pixel;
    if (code == (1u << bits) && bits < MAX_BITS) ++bits;
    return code;
  }
};

// Follows the table from *w over the pixels from p on as far as it has
// strings, leaving in *w the longest string matched; returns where it ended.
const uint8_t* walk(const uint8_t* p, const uint8_t* const stop, uint32_t* w) {
  const uint32_t tag_base = memo.table_number << MAX_BITS;
  uint32_t code = *w;
  while (stop - p >= 8) {
    uint64_t eight;
    std::memcpy(&eight, p, 8);
    walk_memo::entry& e = memo.slot[walk_memo::slot_of(eight, code)];
    if (e.pixels == eight && e.tag == (tag_base | code)) {
      code = e.to;
      p += 8;
      continue;
    }
    uint32_t to = code;
    int k = 0;
    for (; k < 8; ++k) {
      const uint32_t longer = table.child[to][p[k]];
      if (longer == 0) break;
      to = longer;
    }
    if (k < 8) {
      *w = to;
      return p + k;
    }
    e = {eight, tag_base | code, uint16_t(to)};
    code = to;
    p += 8;
  }
  for (; p != stop; ++p) {
    const uint32_t longer = table.child[code][*p];
    if (longer == 0) break;
    code = longer;
  }
  *w = code;
  return p;
}

}  // namespace

void gif_lzw_encode(const uint8_t* pixels, size_t count, std::vector<uint8_t>* out) {
  // At most a code a pixel, a clear code every 4000 codes, 12 bits each.
  const size_t most = (count + count / 4000 + 8) * 3 / 2 + 16;
  if (stream.size < most) {  // grown only
    stream.bytes.reset(new uint8_t[most]);
    stream.size = most;
  }
  lzw_coder z{stream.bytes.get()};
  z.next = table.next;
  z.start_table();
  z.put(CLEAR);
  if (count > 0) {
    // w is the string matched so far; when it is w_run pixels w_pixel alone,
    // w_pixel says which, otherwise it is NO_RUN.
    constexpr uint32_t NO_RUN = GIF_LZW_PIXELS;
    uint32_t w = pixels[0];
    uint32_t w_pixel = pixels[0], w_run = 1;
    size_t i = 1;
    while (i < count) {
      const uint8_t c = pixels[i];
      if (c == w_pixel) {
        uint16_t* codes = table.run_code[c];
        size_t left = gif_run_length(pixels + i, count - i, c);
        for (;;) {
          const uint32_t grow = uint32_t(std::min<size_t>(z.longest_run[c] - w_run, left));
          w_run += grow;
          left -= grow;
          i += grow;
          if (left == 0) break;
          // The run goes on past the longest string of it: its code, and one longer.
          z.put(codes[w_run]);
          const uint16_t code = z.add(codes[w_run], c);
          if (code != 0) codes[++z.longest_run[c]] = code;
          w_run = 1;
          --left;
          ++i;
          if (left == 0) break;
        }
        w = codes[w_run];
        continue;
      }
      // A string that is no run only grows into strings that are none: follow
      // the table without looking for runs.
      const uint32_t longer = table.child[w][c];
      if (longer != 0) {
        w_pixel = NO_RUN;
        w = longer;
        const uint8_t* p = walk(pixels + i + 1, pixels + count, &w);
        i = size_t(p - pixels);
        if (i == count) break;
      }
      const uint8_t d = pixels[i++];
      z.put(w);
      z.add(w, d);
      w = d;
      w_pixel = d;
      w_run = 1;
    }
    z.put(w);
    // A decoder adds each string a code behind the coder, and so widens as
    // its table reaches 1 << bits codes, where the coder widens on assigning
    // that code. After the last code the coder assigns none, but the decoder
    // has widened all the same: the end code goes at its width.
    if (z.next == (1u << z.bits) && z.bits < MAX_BITS) ++z.bits;
  }
  z.put(END);
  for (; z.acc_bits > 0; z.acc_bits -= 8, z.acc >>= 8) *z.out++ = uint8_t(z.acc);
  table.next = z.next;
  const size_t used = size_t(z.out - stream.bytes.get());

  out->push_back(GIF_LZW_ROOT_BITS);
  for (size_t at = 0; at < used; at += 255) {
    const size_t n = std::min<size_t>(255, used - at);
    out->push_back(uint8_t(n));
    out->insert(out->end(), stream.bytes.get() + at, stream.bytes.get() + at + n);
  }
  out->push_back(0);
}

}  // namespace pc
