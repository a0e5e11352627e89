// SPDX-License-Identifier: GPL-2.0-or-later
// The LZW code streams read back by a strict decoder of its own: every code
// at the width the format gives it, the end code included, and no bit read
// that the stream does not hold. Lenient decoders take a stream that ends a
// bit early as ended; this one does not.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <tarvelin/picture_writers.h>
#include "gif_lzw.h"

namespace {

constexpr uint64_t MS = 1000000;

// Decodes one image's minimum code size byte, sub-blocks and terminator from
// data[*at] on into *pixels, leaving *at after the terminator; false with the
// reason in *error for anything a strict reading refuses.
bool strict_decode(const std::vector<uint8_t>& data, size_t* at, std::vector<uint8_t>* pixels,
                   std::string* error) {
  auto refuse = [error](const std::string& why) {
    *error = why;
    return false;
  };
  if (*at >= data.size()) return refuse("no minimum code size");
  const int root_bits = data[(*at)++];
  if (root_bits < 2 || root_bits > 8)
    return refuse("minimum code size " + std::to_string(root_bits));
  std::vector<uint8_t> stream;
  for (;;) {
    if (*at >= data.size()) return refuse("sub-blocks without terminator");
    const size_t n = data[(*at)++];
    if (n == 0) break;
    if (data.size() - *at < n) return refuse("sub-block past the end");
    stream.insert(stream.end(), data.begin() + long(*at), data.begin() + long(*at + n));
    *at += n;
  }
  const uint32_t clear = 1u << root_bits, end = clear + 1;
  size_t bit = 0;
  auto read = [&](int width, uint32_t* code) {
    if (bit + size_t(width) > stream.size() * 8) return false;
    *code = 0;
    for (int k = 0; k < width; ++k, ++bit) *code |= uint32_t(stream[bit / 8] >> (bit % 8) & 1) << k;
    return true;
  };
  std::vector<std::vector<uint8_t>> table;
  int width = 0;
  uint32_t prev = UINT32_MAX;  // the code before, none after a clear
  auto start = [&] {
    table.assign(end + 1, {});
    for (uint32_t c = 0; c < clear; ++c) table[c] = {uint8_t(c)};
    width = root_bits + 1;
    prev = UINT32_MAX;
  };
  start();
  uint32_t code;
  if (!read(width, &code) || code != clear) return refuse("no clear code first");
  for (;;) {
    if (!read(width, &code))
      return refuse("ran out of data at bit " + std::to_string(bit) + " reading " +
                    std::to_string(width) + " bits, after " + std::to_string(pixels->size()) +
                    " pixels");
    if (code == clear) {
      start();
      continue;
    }
    if (code == end) break;
    std::vector<uint8_t> string;
    if (code < table.size() && code != clear && code != end) {
      string = table[code];
    } else if (code == table.size() && prev != UINT32_MAX) {
      string = table[prev];
      string.push_back(table[prev][0]);
    } else {
      return refuse("code " + std::to_string(code) + " not in the table of " +
                    std::to_string(table.size()));
    }
    if (prev != UINT32_MAX && table.size() < 4096) {
      std::vector<uint8_t> longer = table[prev];
      longer.push_back(string[0]);
      table.push_back(longer);
      if (table.size() == (1u << width) && width < 12) ++width;
    }
    pixels->insert(pixels->end(), string.begin(), string.end());
    prev = code;
  }
  // Only the rest of the last byte may follow the end code, as zeros.
  if (stream.size() * 8 - bit >= 8) return refuse("data after the end code");
  for (; bit < stream.size() * 8; ++bit)
    if (stream[bit / 8] >> (bit % 8) & 1) return refuse("padding after the end code not zero");
  return true;
}

::testing::AssertionResult codes_back(const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> coded;
  pc::gif_lzw_encode(pixels.data(), pixels.size(), &coded);
  size_t at = 0;
  std::vector<uint8_t> decoded;
  std::string error;
  if (!strict_decode(coded, &at, &decoded, &error)) return ::testing::AssertionFailure() << error;
  if (at != coded.size()) return ::testing::AssertionFailure() << "bytes after the terminator";
  if (decoded != pixels)
    return ::testing::AssertionFailure()
           << decoded.size() << " pixels decoded of " << pixels.size() << ", or others";
  return ::testing::AssertionSuccess();
}

// Greedy LZW codes a run of one pixel as strings of 1, 2, 3 ... pixels: a run
// of n (n + 1) / 2 pixels takes n codes, and before the end code the table
// holds the n - 1 strings they added. The end code takes the width those
// give the next one: one more bit when that next code is 1 << width. Past 223
// codes of 8 bits it is the ninth bit, and the stream ends on a byte border
// only when the end code has it.
TEST(gif_lzw, the_end_code_takes_the_width_of_the_codes_before_it) {
  struct sizes {
    int codes;         // codes of the run
    const char* what;  // where they leave the next code
  };
  const sizes cases[] = {
      {1, "one pixel: no string added"},
      {30, "the next code is one below 64"},
      {31, "the next code is 64: 7 bits"},
      {95, "the next code is 128: 8 bits"},
      {222, "the next code is 255"},
      {223, "the next code is 256: 9 bits, the stream whole bytes"},
      {479, "the next code is 512: 10 bits"},
      {2015, "the next code is 2048: 12 bits"},
  };
  for (const sizes& c : cases) {
    for (const size_t short_by : {size_t(0), size_t(c.codes - 1)}) {
      const size_t count = size_t(c.codes) * size_t(c.codes + 1) / 2 - short_by;
      EXPECT_TRUE(codes_back(std::vector<uint8_t>(count, 7)))
          << c.what << ", " << count << " pixels";
    }
  }
}

// Pixels of a few colours in runs of random lengths, of random lengths each:
// the code counts land on every width, and some on the table's start over.
TEST(gif_lzw, random_pictures_decode_strictly_to_their_pixels) {
  std::mt19937 rng(16);
  for (int k = 0; k < 4000; ++k) {
    const int colours = 1 + int(rng() % pc::GIF_LZW_PIXELS);
    const size_t count = k < 3000 ? 1 + rng() % 3000 : 1 + rng() % 60000;
    const uint32_t longest_run = 1 + rng() % 40;
    std::vector<uint8_t> pixels;
    while (pixels.size() < count) {
      const uint8_t p = uint8_t(rng() % uint32_t(colours));
      pixels.insert(pixels.end(), std::min<size_t>(1 + rng() % longest_run, count - pixels.size()),
                    p);
    }
    ASSERT_TRUE(codes_back(pixels))
        << "picture " << k << ": " << count << " pixels of " << colours << " colours";
  }
}

// The writer's file as written, frame by frame, through the same decoder:
// a box of one new colour of 223 x 112 pixels is a run of 24 976 pixels, the
// 223 codes above. The repeated frames' codes are those kept from before.
TEST(gif_lzw, the_writers_frames_decode_strictly) {
  const std::string path = std::string(BEUGUNG_BINARY_DIR) + "/gif_lzw_test_writer.gif";
  std::vector<uint8_t> screen(640 * 480, 0);
  ASSERT_TRUE(pc::gif_begin(path.c_str(), screen.data(), 0)) << pc::gif_error();
  uint64_t t_ms = 0;
  std::mt19937 rng(7);
  for (int step = 0; step < 40; ++step) {
    pc::display_rect r;
    if (step % 4 == 0) {  // the run of 223 codes, in colours 1 and 2 by turns
      r = {100, 50, 100 + 222, 50 + 111};
    } else {
      // Below the box, which thus changes whole each time.
      const int16_t x0 = int16_t(rng() % 600), y0 = int16_t(200 + rng() % 240);
      r = {x0, y0, int16_t(x0 + rng() % 40), int16_t(y0 + rng() % 40)};
    }
    const uint8_t colour = uint8_t(step % 4 == 0 ? 1 + step / 4 % 2 : rng() % 16);
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x)
        screen[size_t(y * 640 + x)] = step % 4 == 0 || rng() % 3 ? colour : uint8_t(rng() % 16);
    t_ms += 50;
    pc::gif_frame(screen.data(), &r, 1, t_ms * MS);
  }
  ASSERT_TRUE(pc::gif_end((t_ms + 50) * MS)) << pc::gif_error();

  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> gif{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
  // Header, screen descriptor and its 32 colours; then blocks to the trailer.
  ASSERT_GT(gif.size(), size_t(13 + 96));
  ASSERT_EQ(gif[10] & 0x87, 0x84);
  size_t at = 13 + 96;
  int images = 0;
  while (at < gif.size() && gif[at] != 0x3B) {
    if (gif[at] == 0x21) {  // an extension: its label, then sub-blocks
      at += 2;
      while (at < gif.size() && gif[at] != 0) at += 1 + size_t(gif[at]);
      ++at;
      continue;
    }
    ASSERT_EQ(gif[at], 0x2C) << "at byte " << at;
    ASSERT_LT(at + 10, gif.size());
    const size_t w = size_t(gif[at + 5] | gif[at + 6] << 8),
                 h = size_t(gif[at + 7] | gif[at + 8] << 8);
    const uint8_t flags = gif[at + 9];
    at += 10 + ((flags & 0x80) != 0 ? size_t(3) << ((flags & 7) + 1) : 0);
    std::vector<uint8_t> pixels;
    std::string error;
    ASSERT_TRUE(strict_decode(gif, &at, &pixels, &error)) << "image " << images << ": " << error;
    EXPECT_EQ(pixels.size(), w * h) << "image " << images;
    ++images;
  }
  ASSERT_LT(at, gif.size());
  EXPECT_EQ(at + 1, gif.size());
  EXPECT_EQ(images, 41);
}

}  // namespace
