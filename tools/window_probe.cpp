// window_probe: what the real-window test needs from the X server beyond
// xdotool. Reads pixels of a window, writes it as a PPM picture, and asks it
// to close the way a window manager's close button does (xdotool's
// windowclose destroys the window instead).
//
//   window_probe pixels WINDOW X,Y...   one RRGGBB line per point
//   window_probe count WINDOW RRGGBB X0,Y0,X1,Y1   pixels of that colour, inclusive
//   window_probe shot WINDOW FILE.ppm
//   window_probe close WINDOW
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: window_probe pixels WINDOW X,Y... | count WINDOW RRGGBB X0,Y0,X1,Y1 |\n"
               "       window_probe shot WINDOW FILE.ppm | close WINDOW\n");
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
