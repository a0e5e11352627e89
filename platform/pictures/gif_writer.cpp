// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/picture_writers.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <tarvelin/adapter.h>
#include "gif_kernels.h"
#include "gif_lzw.h"
#include "gif_repeats.h"
#include "huge_buffer.h"

namespace pc {

namespace {

constexpr int W = ADAPTER_SCREEN_WIDTH;
constexpr int H = ADAPTER_SCREEN_HEIGHT;
// Viewers show delays below 2 centiseconds as 10, so changes closer together
// than that go into one frame.
constexpr uint64_t MIN_DELAY_CS = 2;
constexpr uint64_t MAX_DELAY_CS = 0xFFFF;
constexpr uint64_t NS_PER_CS = 10000000;
// Pixels a frame leaves as they were are written in this extra colour and
// marked transparent: long runs of it compress to almost nothing.
constexpr uint8_t UNCHANGED = GIF_UNCHANGED;
constexpr int MAP_SIZE = 1 << GIF_LZW_ROOT_BITS;  // the palette plus UNCHANGED
static_assert(UNCHANGED < GIF_LZW_PIXELS, "the coder takes the colours and UNCHANGED");
constexpr uint8_t NOT_SHOWN = 0xFF;  // before the first frame: no colour
// Bytes after the last row of the pictures kept, for the row kernels.
constexpr size_t SLACK = GIF_ROW_SLACK;
constexpr size_t PICTURE_BYTES = size_t(W) * H + SLACK;

struct gif_state {
  FILE* file = nullptr;   // null before gif_begin and after gif_end
  bool failed = false;    // some write went wrong
  char error[200] = "";   // why, for the message
  display_rect box = {};  // the pending frame's rectangle; it waits for its delay
  uint64_t start_cs = 0;  // when the pending frame is first shown
  // The picture before the pending frame, the picture with it, and the
  // pending frame's box as written, each with SLACK after it, in one buffer
  // of huge pages: each is touched whole.
  huge_buffer pictures{nullptr, &std::free};
  uint8_t* base = nullptr;
  uint8_t* shown = nullptr;
  uint8_t* pixels = nullptr;
  std::vector<uint8_t> out;         // bytes of the frame being written
  std::vector<display_rect> rects;  // a present's rectangles, clipped, none empty
  char file_buffer[64 << 10];       // the file's, while it is open
  int16_t first[H] = {};            // per row of the pending box: its first and last
  int16_t last[H] = {};             // change, or first > last for none
  int16_t taken_x0[H] = {};         // per row: the columns taken from the screen since
  int16_t taken_x1[H] = {};         // the frame before, x0 > x1 for none
  // The colours in the header; the colours of the pending frame; whether
  // that frame writes every pixel (the colours changed under it).
  uint32_t header_palette[ADAPTER_COLORS] = {};
  uint32_t palette[ADAPTER_COLORS] = {};
  bool repaint = false;
};

gif_state g;

void fail(const char* what) {
  if (g.failed) return;
  g.failed = true;
  std::snprintf(g.error, sizeof g.error, "%s: %s", what, std::strerror(errno));
}

uint64_t to_cs(uint64_t t_ns) { return (t_ns + NS_PER_CS / 2) / NS_PER_CS; }

void put_bytes(const uint8_t* p, size_t n) {
  const size_t at = g.out.size();
  g.out.resize(at + n);
  std::memcpy(g.out.data() + at, p, n);
}

bool palette_is(const uint32_t* colors) {
  return std::memcmp(colors, adapter_palette_rgb, sizeof g.palette) == 0;
}

// The 16 colours and UNCHANGED (black), as a colour table.
void put_colors(const uint32_t* palette) {
  for (int c = 0; c < MAP_SIZE; ++c) {
    const uint32_t rgb = c < ADAPTER_COLORS ? palette[c] : 0;
    const uint8_t entry[3] = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
    put_bytes(entry, 3);
  }
}

void put16(uint16_t v) {
  g.out.push_back(uint8_t(v & 0xFF));
  g.out.push_back(uint8_t(v >> 8));
}

void flush_out() {
  if (!g.failed && std::fwrite(g.out.data(), 1, g.out.size(), g.file) != g.out.size())
    fail("cannot write a frame");
  g.out.clear();
}

display_rect unite(const display_rect& a, const display_rect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

display_rect clipped(const display_rect& r) {
  return {std::max<int16_t>(r.x0, 0), std::max<int16_t>(r.y0, 0), std::min<int16_t>(r.x1, W - 1),
          std::min<int16_t>(r.y1, H - 1)};
}

// Whether a pixel inside r (clipped) differs between the screen and what the
// GIF shows.
bool differs(const uint8_t* screen, const display_rect& r) {
  const int w = r.x1 - r.x0 + 1;
  for (int y = r.y0; y <= r.y1; ++y) {
    const uint8_t* a = screen + y * W + r.x0;
    const uint8_t* b = g.shown + y * W + r.x0;
    if (w <= 8) {
      for (int x = 0; x < w; ++x)
        if (a[x] != b[x]) return true;
    } else if (std::memcmp(a, b, size_t(w)) != 0) {
      return true;
    }
  }
  return false;
}

// What the GIF shows takes the screen's pixels inside the rectangles (clipped,
// none empty). Outside the rectangles of a present the screen is what the
// GIF shows already, so a row may be taken a little wider than asked.
// Rectangles over the same rows (the columns of lines drawn and erased
// together) are taken as one, a row at a time.
void take(const uint8_t* screen, const display_rect* rects, int count) {
  for (int i = 0; i < count;) {
    const int y0 = rects[i].y0, y1 = rects[i].y1;
    int16_t x0 = rects[i].x0, x1 = rects[i].x1;
    for (++i; i < count && rects[i].y0 == y0 && rects[i].y1 == y1; ++i) {
      x0 = std::min(x0, rects[i].x0);
      x1 = std::max(x1, rects[i].x1);
    }
    // A line's narrow column: eight pixels in one move.
    const int w = x1 - x0 + 1;
    const size_t n = w <= 8 && x0 + 8 <= W ? 8 : size_t(w);
    for (int y = y0; y <= y1; ++y) {
      g.taken_x0[y] = std::min(g.taken_x0[y], x0);
      g.taken_x1[y] = std::max(g.taken_x1[y], x1);
      if (n == 8)
        std::memcpy(g.shown + y * W + x0, screen + y * W + x0, 8);
      else
        std::memcpy(g.shown + y * W + x0, screen + y * W + x0, n);
    }
  }
}

void forget_taken(int y0, int y1) {
  for (int y = y0; y <= y1; ++y) {
    g.taken_x0[y] = W;
    g.taken_x1[y] = -1;
  }
}

// The box b narrowed to the pixels where the pending picture differs from
// the one before it, with each row's first and last change kept for the
// marking; false when no pixel differs. Only the columns taken since can
// differ.
bool narrow_to_changes(display_rect* b) {
  int left = W, right = -1, top = H, bottom = -1;
  for (int y = b->y0; y <= b->y1; ++y) {
    const uint8_t* a = g.shown + y * W;
    const uint8_t* c = g.base + y * W;
    int first, last;
    if (g.taken_x0[y] > g.taken_x1[y] ||
        !gif_row_differences(a, c, g.taken_x0[y], g.taken_x1[y], &first, &last)) {
      g.first[y] = 1;
      g.last[y] = 0;
      continue;
    }
    g.first[y] = int16_t(first);
    g.last[y] = int16_t(last);
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  if (bottom < 0) return false;
  *b = {int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)};
  return true;
}

void put_control(uint64_t delay_cs) {
  const uint8_t control[] = {
      0x21, 0xF9, 4, 1 << 2 | 1, uint8_t(delay_cs & 0xFF), uint8_t(delay_cs >> 8), UNCHANGED, 0};
  put_bytes(control, sizeof control);
}

void put_image(const display_rect& box, const uint32_t* local_palette) {
  g.out.push_back(0x2C);
  put16(uint16_t(box.x0));
  put16(uint16_t(box.y0));
  put16(uint16_t(box.x1 - box.x0 + 1));
  put16(uint16_t(box.y1 - box.y0 + 1));
  if (local_palette == nullptr) {
    g.out.push_back(0);  // no colour table of its own, not interlaced
    return;
  }
  g.out.push_back(0x80 | (GIF_LZW_ROOT_BITS - 1));
  put_colors(local_palette);
}

void write_pending(uint64_t delay_cs) {
  // The box holds every pixel changed since the frame before; some may have
  // changed back. A frame whose pixels all came back still stands for its
  // time, as one unchanged pixel.
  display_rect b = g.box;
  const bool any = g.repaint || narrow_to_changes(&b);
  forget_taken(g.box.y0, g.box.y1);
  if (!any) b = {b.x0, b.y0, b.x0, b.y0};
  const int w = b.x1 - b.x0 + 1, h = b.y1 - b.y0 + 1;
  const size_t count = size_t(w) * size_t(h);
  uint8_t* to = g.pixels;
  for (int y = b.y0; y <= b.y1; ++y, to += w) {
    uint8_t* base = g.base + y * W;
    const uint8_t* shown = g.shown + y * W;
    if (g.repaint) {
      std::memcpy(to, shown + b.x0, size_t(w));
      std::memcpy(base + b.x0, shown + b.x0, size_t(w));
    } else if (!any) {
      *to = UNCHANGED;
    } else {
      // An unchanged pixel may also be written in its own colour; doing so
      // where it continues the run of colour before it gives longer runs.
      const int first = g.first[y], last = g.last[y];
      gif_mark_row(shown + b.x0, base + b.x0, w, first - b.x0, last - b.x0, to);
      if (first <= last) std::memcpy(base + first, shown + first, size_t(last - first + 1));
    }
  }
  g.repaint = false;
  // Colours set after the header go with each frame in a table of its own.
  const bool own_colors = std::memcmp(g.palette, g.header_palette, sizeof g.palette) != 0;
  put_control(std::min(delay_cs, MAX_DELAY_CS));
  put_image(b, own_colors ? g.palette : nullptr);
  uint64_t hash;
  if (const std::vector<uint8_t>* codes = gif_repeat_find(g.pixels, count, &hash)) {
    put_bytes(codes->data(), codes->size());
  } else {
    const size_t at = g.out.size();
    gif_lzw_encode(g.pixels, count, &g.out);
    gif_repeat_keep(hash, g.pixels, count, g.out.data() + at, g.out.size() - at);
  }
  // A picture that stands longer than one delay can say goes on in frames
  // that change nothing.
  for (uint64_t left = delay_cs; left > MAX_DELAY_CS;) {
    left -= MAX_DELAY_CS;
    put_control(std::min(left, MAX_DELAY_CS));
    put_image({0, 0, 0, 0}, nullptr);
    gif_lzw_encode(&UNCHANGED, 1, &g.out);
  }
  flush_out();
}

}  // namespace

bool gif_begin(int fd, const uint8_t* screen, uint64_t t_ns) {
  g.file = fdopen(fd, "wb");
  if (g.file == nullptr) {
    std::snprintf(g.error, sizeof g.error, "%s", std::strerror(errno));
    close(fd);
    return false;
  }
  if (!g.pictures) {
    g.pictures = huge_buffer_take(3 * PICTURE_BYTES);
    if (!g.pictures) {
      std::snprintf(g.error, sizeof g.error, "%s", std::strerror(ENOMEM));
      std::fclose(g.file);
      g.file = nullptr;
      return false;
    }
    g.base = g.pictures.get();
    g.shown = g.base + PICTURE_BYTES;
    g.pixels = g.shown + PICTURE_BYTES;
  }
  // Frames are a few kilobytes each: one write for many of them, not a
  // write for each.
  std::setvbuf(g.file, g.file_buffer, _IOFBF, sizeof g.file_buffer);
  g.failed = false;
  g.out.clear();
  gif_repeat_forget();
  // GIF89a: needed for the delays. 32 colours of 8 bits, the first 16 used.
  const uint8_t head[] = {'G', 'I', 'F', '8', '9', 'a'};
  put_bytes(head, sizeof head);
  put16(W);
  put16(H);
  g.out.push_back(0x80 | 7 << 4 | (GIF_LZW_ROOT_BITS - 1));
  g.out.push_back(0);  // background colour
  g.out.push_back(0);  // square pixels
  std::memcpy(g.header_palette, adapter_palette_rgb, sizeof g.header_palette);
  std::memcpy(g.palette, adapter_palette_rgb, sizeof g.palette);
  g.repaint = false;
  put_colors(g.header_palette);
  // Loop for ever: the NETSCAPE2.0 application block with a count of 0.
  const uint8_t loop[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                          'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
  put_bytes(loop, sizeof loop);
  flush_out();
  if (g.failed) std::snprintf(g.error, sizeof g.error, "%s", std::strerror(errno));
  std::memset(g.base, NOT_SHOWN, PICTURE_BYTES);
  g.box = {0, 0, W - 1, H - 1};
  forget_taken(0, H - 1);
  take(screen, &g.box, 1);
  g.start_cs = to_cs(t_ns);
  return true;
}

void gif_frame(const uint8_t* screen, const display_rect* changed, int count, uint64_t t_ns) {
  if (g.file == nullptr) return;
  // New colours change pixels whose index stays: the whole picture again.
  const bool recoloured = !palette_is(g.palette);
  display_rect box = {0, 0, W - 1, H - 1};
  g.rects.clear();
  for (int i = 0; i < count && !recoloured; ++i) {
    const display_rect r = clipped(changed[i]);
    if (r.x0 > r.x1 || r.y0 > r.y1) continue;
    box = g.rects.empty() ? r : unite(box, r);
    g.rects.push_back(r);
  }
  if (recoloured) g.rects.assign(1, box);
  if (g.rects.empty()) return;
  // Which pixels changed is settled when a frame is written, against the
  // picture before it: until then only the rectangles are gathered.
  const uint64_t now_cs = to_cs(t_ns);
  if (now_cs - g.start_cs < MIN_DELAY_CS) {
    g.box = unite(g.box, box);
  } else {
    // A present that changed no pixel (the pointer's places, which the GIF
    // does not show) only lets the frame before it stand longer.
    bool any = recoloured;
    for (size_t i = 0; i < g.rects.size() && !any; ++i) any = differs(screen, g.rects[i]);
    if (!any) return;
    write_pending(now_cs - g.start_cs);
    g.box = box;
    g.start_cs = now_cs;
  }
  take(screen, g.rects.data(), int(g.rects.size()));
  if (recoloured) {
    std::memcpy(g.palette, adapter_palette_rgb, sizeof g.palette);
    g.repaint = true;
  }
}

bool gif_end(uint64_t t_ns) {
  if (g.file == nullptr) return !g.failed;
  const uint64_t end_cs = to_cs(t_ns);
  write_pending(std::max(end_cs - std::min(end_cs, g.start_cs), MIN_DELAY_CS));
  g.out.push_back(0x3B);
  flush_out();
  if (std::fclose(g.file) != 0) fail("cannot finish the file");
  g.file = nullptr;
  return !g.failed;
}

bool gif_begin(const char* path, const uint8_t* screen, uint64_t t_ns) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::snprintf(g.error, sizeof g.error, "%s", std::strerror(errno));
    return false;
  }
  return gif_begin(fd, screen, t_ns);
}

bool gif_is_open() { return g.file != nullptr; }

const char* gif_error() { return g.error; }

}  // namespace pc
