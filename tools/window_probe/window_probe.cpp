// SPDX-License-Identifier: GPL-2.0-or-later
// window_probe: what the real-window test needs from the X server beyond
// xdotool. Reads pixels of a window, writes it as a PPM picture, and asks it
// to close the way a window manager's close button does (xdotool's
// windowclose destroys the window instead).
//
//   window_probe pixels WINDOW X,Y...   one RRGGBB line per point
//   window_probe count WINDOW RRGGBB X0,Y0,X1,Y1   pixels of that colour, inclusive
//   window_probe shot WINDOW FILE.ppm
//   window_probe same WINDOW PICTURE.png LEFT,TOP,SCALE [X0,Y0,X1,Y1]
//       whether the window shows the picture enlarged SCALE times by whole
//       pixels from LEFT,TOP on, skipping the picture's rectangle X0..X1,
//       Y0..Y1 (where the pointer is); status 0 if so, else 1 and the first
//       differing pixel
//   window_probe close WINDOW
//   window_probe changed WINDOW X0,Y0,X1,Y1 -- COMMAND...
//       runs COMMAND and prints when the rectangle first changed, in ms after
//       the command started and after it ended (negative: while it ran)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: window_probe pixels WINDOW X,Y... | count WINDOW RRGGBB X0,Y0,X1,Y1 |\n"
               "       window_probe shot WINDOW FILE.ppm | close WINDOW |\n"
               "       window_probe same WINDOW PICTURE.png LEFT,TOP,SCALE [X0,Y0,X1,Y1] |\n"
               "       window_probe changed WINDOW X0,Y0,X1,Y1 -- COMMAND...\n");
  return 64;
}

int mask_shift(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// 0xRRGGBB of a pixel of a true-colour image.
unsigned long rgb_of(XImage* image, int x, int y) {
  const unsigned long p = XGetPixel(image, x, y);
  auto channel = [p](unsigned long mask) {
    const unsigned long max = mask >> mask_shift(mask);
    return max == 0 ? 0ul : ((p & mask) >> mask_shift(mask)) * 255 / max;
  };
  return channel(image->red_mask) << 16 | channel(image->green_mask) << 8 |
         channel(image->blue_mask);
}

XImage* grab(Display* d, Window w) {
  XWindowAttributes a;
  if (XGetWindowAttributes(d, w, &a) == 0) return nullptr;
  return XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
}

struct picture {
  int width = 0, height = 0;
  std::vector<unsigned long> rgb;  // 0xRRGGBB, row by row
};

bool read_png(const char* path, picture* out) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> data;
  std::vector<png_bytep> rows;
  bool ok = false;
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    out->width = int(png_get_image_width(png, info));
    out->height = int(png_get_image_height(png, info));
    const size_t stride = png_get_rowbytes(png, info);
    data.resize(stride * size_t(out->height));
    for (int y = 0; y < out->height; ++y) rows.push_back(data.data() + stride * size_t(y));
    png_read_image(png, rows.data());
    out->rgb.resize(size_t(out->width) * size_t(out->height));
    for (size_t i = 0; i < out->rgb.size(); ++i) {
      const png_byte* p = data.data() + i * 3;
      out->rgb[i] = (unsigned long)p[0] << 16 | (unsigned long)p[1] << 8 | p[2];
    }
    ok = stride == size_t(out->width) * 3;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ok;
}

int same_as_picture(XImage* image, int argc, char** argv) {
  picture want;
  int left, top, scale, sx0 = 1, sy0 = 1, sx1 = 0, sy1 = 0;
  if (std::sscanf(argv[4], "%d,%d,%d", &left, &top, &scale) != 3 || scale < 1) return usage();
  if (argc == 6 && std::sscanf(argv[5], "%d,%d,%d,%d", &sx0, &sy0, &sx1, &sy1) != 4) {
    return usage();
  }
  if (!read_png(argv[3], &want)) {
    std::fprintf(stderr, "window_probe: cannot read %s as an RGB or palette PNG\n", argv[3]);
    return 1;
  }
  if (left < 0 || top < 0 || left + want.width * scale > image->width ||
      top + want.height * scale > image->height) {
    std::fprintf(stderr, "window_probe: a %dx%d picture at %dx does not fit the %dx%d window\n",
                 want.width, want.height, scale, image->width, image->height);
    return 1;
  }
  long wrong = 0;
  for (int y = 0; y < want.height * scale; ++y) {
    for (int x = 0; x < want.width * scale; ++x) {
      const int px = x / scale, py = y / scale;
      if (px >= sx0 && px <= sx1 && py >= sy0 && py <= sy1) continue;
      const unsigned long expected = want.rgb[size_t(py) * size_t(want.width) + size_t(px)];
      const unsigned long got = rgb_of(image, left + x, top + y);
      if (got != expected && wrong++ == 0) {
        std::printf("window pixel (%d, %d) of picture pixel (%d, %d) is %06lx, not %06lx\n",
                    left + x, top + y, px, py, got, expected);
      }
    }
  }
  if (wrong > 0) std::printf("%ld window pixels differ\n", wrong);
  return wrong == 0 ? 0 : 1;
}

int close_window(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
  return 0;
}

double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::vector<unsigned long> region(Display* d, Window w, int x0, int y0, int x1, int y1) {
  std::vector<unsigned long> pixels;
  XImage* image =
      XGetImage(d, w, x0, y0, unsigned(x1 - x0 + 1), unsigned(y1 - y0 + 1), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) pixels.push_back(XGetPixel(image, x, y));
  XDestroyImage(image);
  return pixels;
}

// The time from an input (sent by COMMAND, e.g. xdotool) to the picture that
// shows it, bracketed by the command's own start and end.
int watch_change(Display* d, Window w, char** argv) {
  int x0, y0, x1, y1;
  if (std::sscanf(argv[3], "%d,%d,%d,%d", &x0, &y0, &x1, &y1) != 4 || x1 < x0 || y1 < y0)
    return usage();
  const std::vector<unsigned long> before = region(d, w, x0, y0, x1, y1);
  if (before.empty()) return 1;
  const double start = now_ms();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[5], argv + 5);
    _exit(127);
  }
  double end = -1;
  for (;;) {
    if (end < 0 && waitpid(child, nullptr, WNOHANG) == child) end = now_ms();
    if (region(d, w, x0, y0, x1, y1) != before) break;
    if (now_ms() - start > 2000) {
      if (end < 0) waitpid(child, nullptr, 0);
      std::printf("timeout\n");
      return 1;
    }
  }
  const double seen = now_ms();
  if (end < 0) {
    waitpid(child, nullptr, 0);
    end = now_ms();
  }
  std::printf("%.2f %.2f\n", seen - start, seen - end);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "window_probe: cannot open the display\n");
    return 1;
  }
  const Window w = Window(std::strtoul(argv[2], nullptr, 0));
  if (std::strcmp(argv[1], "close") == 0) return close_window(d, w);
  if (std::strcmp(argv[1], "changed") == 0 && argc >= 6 && std::strcmp(argv[4], "--") == 0)
    return watch_change(d, w, argv);
  XImage* image = grab(d, w);
  if (image == nullptr) {
    std::fprintf(stderr, "window_probe: cannot read window %s\n", argv[2]);
    return 1;
  }
  if (std::strcmp(argv[1], "pixels") == 0) {
    for (int i = 3; i < argc; ++i) {
      int x, y;
      if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2 || x < 0 || y < 0 || x >= image->width ||
          y >= image->height) {
        std::fprintf(stderr, "window_probe: no point %s in a %dx%d window\n", argv[i], image->width,
                     image->height);
        return 1;
      }
      std::printf("%06lx\n", rgb_of(image, x, y));
    }
    return 0;
  }
  if (std::strcmp(argv[1], "count") == 0 && argc == 5) {
    const unsigned long want = std::strtoul(argv[3], nullptr, 16);
    int x0, y0, x1, y1;
    if (std::sscanf(argv[4], "%d,%d,%d,%d", &x0, &y0, &x1, &y1) != 4) return usage();
    long n = 0;
    for (int y = std::max(y0, 0); y <= std::min(y1, image->height - 1); ++y) {
      for (int x = std::max(x0, 0); x <= std::min(x1, image->width - 1); ++x) {
        if (rgb_of(image, x, y) == want) ++n;
      }
    }
    std::printf("%ld\n", n);
    return 0;
  }
  if (std::strcmp(argv[1], "same") == 0 && (argc == 5 || argc == 6)) {
    return same_as_picture(image, argc, argv);
  }
  if (std::strcmp(argv[1], "shot") == 0 && argc == 4) {
    FILE* f = std::fopen(argv[3], "wb");
    if (f == nullptr) return 1;
    std::fprintf(f, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        const unsigned long c = rgb_of(image, x, y);
        const unsigned char px[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        std::fwrite(px, 1, 3, f);
      }
    }
    return std::fclose(f) == 0 ? 0 : 1;
  }
  return usage();
}
