#include "platform/picture_writers.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/adapter.h"

namespace pc {

namespace {

constexpr int W = ADAPTER_SCREEN_WIDTH;
constexpr int H = ADAPTER_SCREEN_HEIGHT;
// Viewers show delays below 2 centiseconds as 10, so changes closer together
// than that go into one frame.
constexpr uint64_t MIN_DELAY_CS = 2;
constexpr uint64_t NS_PER_CS = 10000000;
// Pixels a frame leaves as they were are written in this extra colour and
// marked transparent: long runs of it compress to almost nothing.
constexpr uint8_t UNCHANGED = ADAPTER_COLORS;
constexpr int MAP_SIZE = 32;         // the palette plus UNCHANGED, to a power of 2
constexpr uint8_t NOT_SHOWN = 0xFF;  // no colour: the first frame paints everything

struct gif_state {
  GifFileType* gif = nullptr;  // null before gif_begin and after gif_end
  bool failed = false;         // some write went wrong
  char error[200] = "";        // why, for the message
  bool has_pending = false;    // a frame waits for its delay
  display_rect box = {};       // its rectangle, screen pixels
  uint64_t start_cs = 0;       // when it is first shown, in centiseconds
  std::vector<uint8_t> base;   // the picture before the pending frame
  std::vector<uint8_t> shown;  // the picture with it
  std::vector<uint8_t> line;   // one row of a frame as written
  // The colour map in the header; the colours of the pending frame; whether
  // that frame writes every pixel (the colours changed under it).
  uint32_t header_palette[ADAPTER_COLORS] = {};
  uint32_t palette[ADAPTER_COLORS] = {};
  bool repaint = false;
};

gif_state g;

bool palette_is(const uint32_t* colors) {
  return std::memcmp(colors, adapter_palette_rgb, sizeof g.palette) == 0;
}

// The map of the 16 colours plus UNCHANGED; null when none can be made.
ColorMapObject* color_map(const uint32_t* palette) {
  GifColorType colors[MAP_SIZE] = {};
  for (int c = 0; c < ADAPTER_COLORS; ++c)
    colors[c] = {uint8_t(palette[c] >> 16), uint8_t(palette[c] >> 8), uint8_t(palette[c])};
  return GifMakeMapObject(MAP_SIZE, colors);
}

void fail(const char* what, int gif_code) {
  if (g.failed) return;
  g.failed = true;
  std::snprintf(g.error, sizeof g.error, "%s: %s", what, GifErrorString(gif_code));
}

uint64_t to_cs(uint64_t t_ns) { return (t_ns + NS_PER_CS / 2) / NS_PER_CS; }

display_rect unite(const display_rect& a, const display_rect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The bounding box of the pixels inside r where the screen differs from what
// the GIF shows; false when there are none.
bool differences(const uint8_t* screen, const display_rect& r, display_rect* box) {
  bool any = false;
  const int x0 = std::max<int>(r.x0, 0), x1 = std::min<int>(r.x1, W - 1);
  for (int y = std::max<int>(r.y0, 0); y <= std::min<int>(r.y1, H - 1); ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (screen[y * W + x] == g.shown[y * W + x]) continue;
      const display_rect p = {int16_t(x), int16_t(y), int16_t(x), int16_t(y)};
      *box = any ? unite(*box, p) : p;
      any = true;
    }
  }
  return any;
}

void write_pending(uint64_t delay_cs) {
  if (!g.has_pending || g.gif == nullptr) return;
  g.has_pending = false;
  const int w = g.box.x1 - g.box.x0 + 1, h = g.box.y1 - g.box.y0 + 1;
  GraphicsControlBlock gcb{DISPOSE_DO_NOT, false, int(std::min<uint64_t>(delay_cs, 65535)),
                           UNCHANGED};
  GifByteType ext[4];
  const size_t n = EGifGCBToExtension(&gcb, ext);
  // Colours set after the header go with each frame in a map of its own.
  ColorMapObject* local = std::memcmp(g.palette, g.header_palette, sizeof g.palette) != 0
                              ? color_map(g.palette)
                              : nullptr;
  if (!g.failed && (EGifPutExtension(g.gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext) == GIF_ERROR ||
                    EGifPutImageDesc(g.gif, g.box.x0, g.box.y0, w, h, false, local) == GIF_ERROR)) {
    fail("cannot write a frame", g.gif->Error);
  }
  if (local != nullptr) GifFreeMapObject(local);
  g.line.resize(size_t(w));
  for (int y = g.box.y0; y <= g.box.y1; ++y) {
    uint8_t* base = g.base.data() + y * W + g.box.x0;
    const uint8_t* shown = g.shown.data() + y * W + g.box.x0;
    for (int i = 0; i < w; ++i)
      g.line[size_t(i)] = shown[i] == base[i] && !g.repaint ? UNCHANGED : shown[i];
    std::copy(shown, shown + w, base);
    if (!g.failed && EGifPutLine(g.gif, g.line.data(), w) == GIF_ERROR) {
      fail("cannot write a frame", g.gif->Error);
    }
  }
  g.repaint = false;
}

}  // namespace

bool gif_begin(const char* path) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::snprintf(g.error, sizeof g.error, "%s", std::strerror(errno));
    return false;
  }
  int code = 0;
  g.gif = EGifOpenFileHandle(fd, &code);
  if (g.gif == nullptr) {
    close(fd);
    std::snprintf(g.error, sizeof g.error, "%s", GifErrorString(code));
    return false;
  }
  std::memcpy(g.header_palette, adapter_palette_rgb, sizeof g.header_palette);
  std::memcpy(g.palette, adapter_palette_rgb, sizeof g.palette);
  g.repaint = false;
  ColorMapObject* map = color_map(g.header_palette);
  EGifSetGifVersion(g.gif, true);  // GIF89a: needed for the delays
  // Loop for ever: the NETSCAPE2.0 application block with a count of 0.
  static const GifByteType netscape[] = "NETSCAPE2.0";
  static const GifByteType loop[] = {1, 0, 0};
  const bool ok = map != nullptr && EGifPutScreenDesc(g.gif, W, H, 5, 0, map) != GIF_ERROR &&
                  EGifPutExtensionLeader(g.gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
                  EGifPutExtensionBlock(g.gif, 11, netscape) != GIF_ERROR &&
                  EGifPutExtensionBlock(g.gif, 3, loop) != GIF_ERROR &&
                  EGifPutExtensionTrailer(g.gif) != GIF_ERROR;
  GifFreeMapObject(map);
  if (!ok) fail("cannot write the header", g.gif->Error);
  g.base.assign(size_t(W) * H, NOT_SHOWN);
  g.shown.assign(size_t(W) * H, NOT_SHOWN);
  g.has_pending = false;
  return true;
}

void gif_frame(const uint8_t* screen, const display_rect* changed, int count, uint64_t t_ns) {
  if (g.gif == nullptr) return;
  display_rect box{};
  bool any = false;
  // New colours change pixels whose index stays: the whole picture again.
  const bool recoloured = !palette_is(g.palette);
  if (recoloured) {
    box = {0, 0, W - 1, H - 1};
    any = true;
  }
  for (int i = 0; i < count && !recoloured; ++i) {
    display_rect d;
    if (!differences(screen, changed[i], &d)) continue;
    box = any ? unite(box, d) : d;
    any = true;
  }
  // A present that changed no pixel (the pointer's places, which the GIF does
  // not show) only lets the frame before it stand longer.
  if (!any) return;
  const uint64_t now_cs = to_cs(t_ns);
  if (g.has_pending && now_cs - g.start_cs < MIN_DELAY_CS) {
    g.box = unite(g.box, box);
  } else {
    write_pending(now_cs - g.start_cs);
    g.box = box;
    g.start_cs = now_cs;
  }
  for (int y = box.y0; y <= box.y1; ++y) {
    std::copy(screen + y * W + box.x0, screen + y * W + box.x1 + 1,
              g.shown.begin() + y * W + box.x0);
  }
  if (recoloured) {
    std::memcpy(g.palette, adapter_palette_rgb, sizeof g.palette);
    g.repaint = true;
  }
  g.has_pending = true;
}

bool gif_end(const uint8_t* screen, uint64_t t_ns) {
  if (g.gif == nullptr) return !g.failed;
  if (g.shown[0] == NOT_SHOWN) {
    // Nothing was ever presented: one picture of the screen as it is.
    const display_rect all = {0, 0, W - 1, H - 1};
    gif_frame(screen, &all, 1, t_ns);
  }
  const uint64_t end_cs = to_cs(t_ns);
  write_pending(std::max(end_cs - std::min(end_cs, g.start_cs), MIN_DELAY_CS));
  int code = 0;
  if (EGifCloseFile(g.gif, &code) == GIF_ERROR) fail("cannot finish the file", code);
  g.gif = nullptr;
  return !g.failed;
}

bool gif_is_open() { return g.gif != nullptr; }

const char* gif_error() { return g.error; }

}  // namespace pc
