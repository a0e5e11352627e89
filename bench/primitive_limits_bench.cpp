// SPDX-License-Identifier: GPL-2.0-or-later
// The adapter's primitives, each beside the least the same work can cost:
// a tight loop writing the same pixels, memset or memcpy of the same bytes.
// The GIF encoder is measured beside giflib's on the same frames.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/headless.h>
#include "bench_limits.h"
#include "gif_lzw.h"

namespace {

// Times adapter primitives on the headless screen and, under names of their own, loops that do
// comparable work on limit_fb, an array with one byte per pixel. bench_pairs() joins the two by
// name for the main program, which divides their times. Benchmarks that use the adapter call
// graphics() and then reset_attributes(), so that none inherits the pixels or drawing modes of the
// one before; the line benchmarks also check, before timing, that primitive and limit paint alike.
// The GIF part needs no screen and compares two encoders on the pixels of gif_frames().
constexpr int W = pc::ADAPTER_SCREEN_WIDTH;
constexpr int H = pc::ADAPTER_SCREEN_HEIGHT;

uint8_t limit_fb[H][W];  // where the limits write

void graphics() {
  static bool on = false;
  if (on) return;
  on = true;
  pc::platform_use_headless_display();
  pc::registerfardriver(pc::adapter_vga_driver);
  int16_t driver = pc::DETECT, mode = 0;
  pc::initgraph(&driver, &mode, "");
}

// Clears the adapter's screen and limit_fb together: check_same_pixels compares them whole, so
// both must start from the same zeros.
void reset_attributes() {
  pc::setviewport(0, 0, W - 1, H - 1, 1);
  pc::setwritemode(pc::ADAPTER_COPY);
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THIN);
  pc::setcolor(15);
  pc::cleardevice();
  std::memset(limit_fb, 0, sizeof limit_fb);
}

struct segment {
  int16_t x1, y1, x2, y2;
};

// 1000 lines across the screen, a pixel inside its edges so that thick ones
// are never clipped: half from left to right, half from top to bottom.
const std::vector<segment>& lines() {
  // Built on the first call and then reused, so primitive and limit walk the same segments. For i
  // = 2 the line runs from y = 1 + 74 = 75 at the left to y = 1 + 182 = 183 at the right.
  static std::vector<segment> all;
  if (!all.empty()) return all;
  for (int i = 0; i < 1000; ++i) {
    if (i % 2 == 0)
      all.push_back({1, int16_t(1 + i * 37 % 478), W - 2, int16_t(1 + i * 91 % 478)});
    else
      all.push_back({int16_t(1 + i * 53 % 638), 1, int16_t(1 + i * 29 % 638), H - 2});
  }
  return all;
}

// The same walk as the adapter's lines, with nothing to clip or to record.
template <bool THICK, bool XOR>
void tight_line(const segment& s, uint8_t color) {
  // Steps one pixel at a time along the longer axis (m) and lets the remainder decide when the
  // shorter one (n) moves, in integers only.
  const int dx = std::abs(s.x2 - s.x1), dy = std::abs(s.y2 - s.y1);
  const bool steep = dy > dx;
  const int major = steep ? dy : dx, minor = steep ? dx : dy;
  const int m_step = (steep ? s.y2 >= s.y1 : s.x2 >= s.x1) ? 1 : -1;
  const int n_step = (steep ? s.x2 >= s.x1 : s.y2 >= s.y1) ? 1 : -1;
  int m = steep ? s.y1 : s.x1, n = steep ? s.x1 : s.y1;
  // The 1 in place of a zero length keeps the remainder below from dividing by 0; a segment whose
  // ends coincide then paints its one pixel.
  const int den = 2 * (major > 0 ? major : 1), inc = 2 * minor;
  // Starting at major - 1 makes exact halves stay on the side of the start. With major 4 and minor
  // 2, den is 8, inc 4 and rem starts at 3, so n moves by 0, 0, 1, 1, 2 over the five pixels.
  int rem = (major - 1) % den;
  for (int i = 0; i <= major; ++i) {
    uint8_t* p = steep ? &limit_fb[m][n] : &limit_fb[n][m];
    // A thick line adds the neighbours across its direction: left and right of a steep line, above
    // and below a flat one. These writes are not checked against the array's edges, so segments
    // must stay a pixel inside, as those of lines() do.
    const int side = steep ? 1 : W;
    if (XOR) {
      p[0] ^= color;
      if (THICK) {
        p[-side] ^= color;
        p[side] ^= color;
      }
    } else {
      p[0] = color;
      if (THICK) {
        p[-side] = color;
        p[side] = color;
      }
    }
    m += m_step;
    rem += inc;
    // One subtraction is enough, since inc = 2 * minor is at most 2 * major.
    if (rem >= den) {
      rem -= den;
      n += n_step;
    }
  }
}

// The limit must light the very pixels the primitive lights.
void check_same_pixels(benchmark::State& state) {
  // Compares every byte of the screen, so it holds only if both sides drew the same segments since
  // reset_attributes(). On a difference the benchmark is marked as failed and its timing loop does
  // not run.
  if (std::memcmp(pc::adapter_screen(), limit_fb, sizeof limit_fb) != 0)
    state.SkipWithError("the limit does not write the primitive's pixels");
}

template <int16_t THICKNESS, int16_t MODE>
void adapter_lines(benchmark::State& state) {
  graphics();
  reset_attributes();
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, THICKNESS);
  pc::setwritemode(MODE);
  // One untimed pass on each side, for the comparison; it has to come before the loop, which draws
  // on the adapter's screen alone.
  for (const segment& s : lines()) pc::line(s.x1, s.y1, s.x2, s.y2);
  for (const segment& s : lines())
    tight_line<THICKNESS == pc::ADAPTER_THICK, MODE == pc::ADAPTER_XOR>(s, 15);
  check_same_pixels(state);
  for (auto _ : state) {
    for (const segment& s : lines()) pc::line(s.x1, s.y1, s.x2, s.y2);
    benchmark::ClobberMemory();
  }
  reset_attributes();
}

// Needs no graphics() because it touches limit_fb alone. What earlier passes left there does not
// matter: the walk depends on the segments and not on the pixels.
template <bool THICK, bool XOR>
void tight_lines(benchmark::State& state) {
  for (auto _ : state) {
    for (const segment& s : lines()) tight_line<THICK, XOR>(s, 15);
    // Makes the compiler treat the stores as observed, so that it cannot drop writes that nothing
    // reads.
    benchmark::ClobberMemory();
  }
}

// Plain functions around the templates give each benchmark the simple name by which bench_pairs()
// looks it up.
void lines_thin(benchmark::State& s) { adapter_lines<pc::ADAPTER_THIN, pc::ADAPTER_COPY>(s); }
void lines_thin_limit(benchmark::State& s) { tight_lines<false, false>(s); }
void lines_thick(benchmark::State& s) { adapter_lines<pc::ADAPTER_THICK, pc::ADAPTER_COPY>(s); }
void lines_thick_limit(benchmark::State& s) { tight_lines<true, false>(s); }
void lines_thick_xor(benchmark::State& s) { adapter_lines<pc::ADAPTER_THICK, pc::ADAPTER_XOR>(s); }
void lines_thick_xor_limit(benchmark::State& s) { tight_lines<true, true>(s); }

void flood_fill_screen(benchmark::State& state) {
  graphics();
  reset_attributes();
  int16_t color = 1;
  for (auto _ : state) {
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, color);
    // Stays within 1 to 14: a fill in 15 would paint the screen in the border colour given to
    // floodfill. As the colour changes each time, every pass has the whole cleared screen to
    // repaint.
    color = int16_t(color % 14 + 1);
    pc::floodfill(320, 240, 15);
  }
}

void memset_screen(benchmark::State& state) {
  uint8_t color = 1;
  for (auto _ : state) {
    std::memset(limit_fb, color, sizeof limit_fb);
    color = uint8_t(color % 14 + 1);
    benchmark::ClobberMemory();
  }
}

void flood_fill_one_pixel(benchmark::State& state) {
  graphics();
  reset_attributes();
  // Border pixels on the four sides of (100, 100) close it off, so the fill has one pixel to write
  // and its fixed cost dominates.
  pc::putpixel(99, 100, 15);
  pc::putpixel(101, 100, 15);
  pc::putpixel(100, 99, 15);
  pc::putpixel(100, 101, 15);
  int16_t color = 1;
  for (auto _ : state) {
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, color);
    color = int16_t(color % 14 + 1);
    pc::floodfill(100, 100, 15);
  }
}

// 260 x 140 pixels, the size of the lesson's largest panel.
constexpr int16_t IMG_LEFT = 101, IMG_TOP = 100, IMG_RIGHT = 360, IMG_BOTTOM = 239;

template <int16_t OP>
void image_round_trip(benchmark::State& state) {
  graphics();
  reset_attributes();
  for (int y = IMG_TOP; y <= IMG_BOTTOM; ++y)
    for (int x = IMG_LEFT; x <= IMG_RIGHT; ++x)
      pc::putpixel(int16_t(x), int16_t(y), int16_t((x ^ y) & 15));
  std::vector<uint8_t> buffer(pc::imagesize(IMG_LEFT, IMG_TOP, IMG_RIGHT, IMG_BOTTOM));
  for (auto _ : state) {
    pc::getimage(IMG_LEFT, IMG_TOP, IMG_RIGHT, IMG_BOTTOM, buffer.data());
    // Under ADAPTER_COPY the panel stays as it was. Under ADAPTER_XOR each pixel meets its own
    // value and becomes 0, so from the second pass on the image consists of zeros.
    pc::putimage(IMG_LEFT, IMG_TOP, buffer.data(), OP);
    benchmark::ClobberMemory();
  }
}

void image_copy(benchmark::State& s) { image_round_trip<pc::ADAPTER_COPY>(s); }
void image_xor(benchmark::State& s) { image_round_trip<pc::ADAPTER_XOR>(s); }

void image_memcpy(benchmark::State& state) {
  const int w = IMG_RIGHT - IMG_LEFT + 1;
  std::vector<uint8_t> buffer(size_t(w) * (IMG_BOTTOM - IMG_TOP + 1));
  for (auto _ : state) {
    // Goes row by row because the rows lie W bytes apart in limit_fb but closely packed in the
    // buffer: 260 x 140 = 36 400 bytes each way.
    for (int y = IMG_TOP; y <= IMG_BOTTOM; ++y)
      std::memcpy(&buffer[size_t(y - IMG_TOP) * w], &limit_fb[y][IMG_LEFT], size_t(w));
    // Between the two copies, so that the compiler cannot treat writing back the same bytes as
    // needless.
    benchmark::ClobberMemory();
    for (int y = IMG_TOP; y <= IMG_BOTTOM; ++y)
      std::memcpy(&limit_fb[y][IMG_LEFT], &buffer[size_t(y - IMG_TOP) * w], size_t(w));
    benchmark::ClobberMemory();
  }
}

// --- the GIF encoder -------------------------------------------------------------------

constexpr uint8_t UNCHANGED = 16;

// Pixels are colour indexes stored row by row without gaps, w * h of them.
struct gif_frame_pixels {
  int w, h;
  std::vector<uint8_t> pixels;
};

// What the lesson's GIF is made of: scene 1's moving wave fronts (1-pixel
// columns in an 85 x 384 box) and a large box of which little changed.
const std::vector<gif_frame_pixels>& gif_frames() {
  static std::vector<gif_frame_pixels> frames;
  if (!frames.empty()) return frames;
  // Every fifth column from x = 2 to 82 is set, changing colour every 48 rows: 15 in rows 0 to 47,
  // 1 in rows 48 to 95.
  gif_frame_pixels fronts{85, 384, std::vector<uint8_t>(85 * 384, UNCHANGED)};
  for (int y = 0; y < fronts.h; ++y)
    for (int x = 2; x < fronts.w; x += 5)
      fronts.pixels[size_t(y * fronts.w + x)] = (y / 48) % 2 ? 1 : 15;
  gif_frame_pixels sparse{203, 434, std::vector<uint8_t>(203 * 434, UNCHANGED)};
  for (int y = 0; y < sparse.h; ++y) {
    // At most two pixels a row are set: row 1 has 15 at x = 7 and 0 at x = 199. In row 142 both
    // fall on x = 182 and the later 0 stays.
    sparse.pixels[size_t(y * sparse.w + (y * 7 % 203))] = 15;
    sparse.pixels[size_t(y * sparse.w + (202 - y * 3 % 203))] = 0;
  }
  frames = {fronts, sparse};
  return frames;
}

void gif_own_encoder(benchmark::State& state) {
  std::vector<uint8_t> out;
  size_t bytes = 0;
  for (auto _ : state) {
    // Clearing keeps the vector's capacity, so later passes do not pay for its growth.
    out.clear();
    for (const gif_frame_pixels& f : gif_frames())
      pc::gif_lzw_encode(f.pixels.data(), f.pixels.size(), &out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(bytes);
}

// The output callback of giflib: UserData is the vector handed to EGifOpen, and returning n
// reports that all bytes were taken.
int to_memory(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

void gif_giflib_encoder(benchmark::State& state) {
  std::vector<uint8_t> out;
  size_t bytes = 0;
  GifColorType colors[32] = {};
  for (auto _ : state) {
    out.clear();
    int error = 0;
    GifFileType* gif = EGifOpen(&out, to_memory, &error);
    // giflib wants a power of two here, and 32 is the first that has room for index 16
    // (UNCHANGED). The colours may all be black, as only the indexes are compressed.
    ColorMapObject* map = GifMakeMapObject(32, colors);
    EGifPutScreenDesc(gif, W, H, 5, 0, map);
    // Taken after the screen description, so that the byte counter leaves out the header and
    // colour map.
    const size_t header = out.size();
    for (const gif_frame_pixels& f : gif_frames()) {
      EGifPutImageDesc(gif, 0, 0, f.w, f.h, false, nullptr);
      for (int y = 0; y < f.h; ++y)
        EGifPutLine(gif, const_cast<GifByteType*>(&f.pixels[size_t(y * f.w)]), f.w);
    }
    // Closing writes the end of the file and frees gif, so the size is read only afterwards. The
    // map is still ours to free, because giflib keeps its own copy.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    bytes = out.size() - header;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(bytes);
}

// Passes on only the aggregates of seven repetitions, among them the median that the main
// program's reporter keeps.
void paired(benchmark::internal::Benchmark* b) { b->Repetitions(7)->ReportAggregatesOnly(true); }

BENCHMARK(lines_thin)->Apply(paired);
BENCHMARK(lines_thin_limit)->Apply(paired);
BENCHMARK(lines_thick)->Apply(paired);
BENCHMARK(lines_thick_limit)->Apply(paired);
BENCHMARK(lines_thick_xor)->Apply(paired);
BENCHMARK(lines_thick_xor_limit)->Apply(paired);
BENCHMARK(flood_fill_screen)->Apply(paired);
BENCHMARK(memset_screen)->Apply(paired);
BENCHMARK(flood_fill_one_pixel)->Apply(paired);
BENCHMARK(image_copy)->Apply(paired);
BENCHMARK(image_xor)->Apply(paired);
BENCHMARK(image_memcpy)->Apply(paired);
BENCHMARK(gif_own_encoder)->Apply(paired);
BENCHMARK(gif_giflib_encoder)->Apply(paired);

}  // namespace

// Names must equal the benchmark functions' names exactly, since a name that was not measured
// drops its pair from the table without a message. Ratios are highest allowed values: with 1.5, a
// limit of 200 ns allows 300 ns. Absolute targets are in ns, so 1e9 / 60 is about 16.67 ms.
const std::vector<bench_pair>& bench_pairs() {
  static const std::vector<bench_pair> pairs = {
      {"lines_thin", "lines_thin_limit", 1.5},
      {"lines_thick", "lines_thick_limit", 2},
      {"lines_thick_xor", "lines_thick_xor_limit", 2.5},
      {"flood_fill_screen", "memset_screen", 15},
      {"flood_fill_one_pixel", nullptr, 200},
      {"image_copy", "image_memcpy", 2.5},
      {"image_xor", "image_memcpy", 2.5},
      {"gif_own_encoder", "gif_giflib_encoder", 1},
      // The drawing guard with nothing pending, beside an empty loop (guard_bench.cpp).
      {"guard_empty", "empty_loop", 10},
      // A change of a setting at 10 000 sources, drawn within one 60 Hz frame.
      {"explorer_change_b", nullptr, 1e9 / 60},
      {"explorer_change_b_white", nullptr, 1e9 / 60},
      {"explorer_change_theta", nullptr, 1e9 / 60},
  };
  return pairs;
}
