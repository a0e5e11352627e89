// SPDX-License-Identifier: GPL-2.0-or-later
// The window display on SDL2. The picture goes to the window surface, scaled
// by whole pixels with our own nearest-neighbour copy or, where no whole
// multiple fills the window well, mixed down smoothly to the fitting size
// (window_frame.h), and only the changed rectangles are converted and handed
// to the window system: measured under Xvfb at 2x with a small change ten
// times a second, this costs 0.2 % of a core, against 15 % for a streaming
// texture through the OpenGL renderer and 2.6 % through the software renderer
// (which redraw the whole frame on every present). Waiting blocks until input
// or the deadline.
//
// On X the backend also watches its window through Xlib: a window destroyed
// under it or a lost connection ends the lesson as a close does (Xlib's own
// handlers would exit with status 1), and fullscreen without a window manager
// is a window moved and sized over the screen, since nobody answers SDL's
// request for it. It waits for input on the X connection itself: SDL's own
// wait wakes itself by an event sent to the window through a second
// connection of its own, and the server may take that after the window's
// destruction that came later on the first (Xlib then reports BadWindow and
// exits with status 1, measured in 5 of 65 ends by Esc).
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/cp437_text.h>
#include <tarvelin/display_window.h>
#include <tarvelin/runtime.h>
#include <tarvelin/time_source.h>
#include <tarvelin/window_frame.h>

#if defined(BEUGUNG_X11) && defined(SDL_VIDEO_DRIVER_X11)
#define WATCH_X 1
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#else
#define WATCH_X 0
#endif

namespace pc {

namespace {

constexpr int W = ADAPTER_SCREEN_WIDTH;
constexpr int H = ADAPTER_SCREEN_HEIGHT;
constexpr uint64_t PUMP_INTERVAL_NS = 4000000;  // how often the safe points ask SDL for input
// A signal (Ctrl+C, SIGTERM, SIGHUP) does not end SDL's wait, so a long wait looks
// for one this often (measured in the final wait: seen 170 to 230 ms late
// with four looks a second).
constexpr uint64_t SIGNAL_LOOK_MS = 100;
constexpr int TEXT_QUEUE_SIZE = 32;  // one SDL text event rarely holds more than one character

struct window_state {
  SDL_Window* window = nullptr;    // null while closed
  window_frame frame = {};         // where the picture sits in the window surface
  window_frame_axis columns = {};  // the smooth scale's shares, when frame has no whole scale
  window_frame_axis rows = {};
  bool frame_fills = false;         // frame was fitted for fullscreen (fills the screen)
  bool own_fullscreen = false;      // fullscreen done by moving and sizing the window ourselves
  SDL_Rect windowed = {};           // the window's place before our own fullscreen
  bool gone = false;                // the window or the display went away under the program
  bool gone_reported = false;       // and the lesson has been told, as by a close
  SDL_Surface* target = nullptr;    // surface last drawn into (to notice a new one)
  SDL_Surface* shadow = nullptr;    // 32-bit stand-in when the window surface is not 32-bit
  uint32_t pixel[16] = {};          // palette index -> pixel value of the drawn surface
  uint32_t rgb[16] = {};            // the colour registers that pixel[] was made from
  const uint8_t* screen = nullptr;  // the framebuffer last presented, for repaints
  display_pointer pointer = {};     // the pointer last presented, for repaints
  bool repaint = false;             // the whole window must be drawn again
  uint8_t buttons = 0;              // mouse buttons held, as bit values 1, 2, 4
  bool warp_pending = false;        // the motion a warp causes is still to come
  int32_t warp_x = 0;               // where that warp put the system pointer, window pixels
  int32_t warp_y = 0;
  uint8_t text[TEXT_QUEUE_SIZE] = {};  // typed characters not yet handed over
  int text_head = 0;                   // the ring's first character
  int text_count = 0;                  // characters in the ring
  uint64_t pumped_ns = 0;              // when SDL last read the window system's events
  // SDL has used the window system's connection since a wait last flushed
  // it: requests may wait in Xlib's buffer, events read with a reply in
  // xcb's.
  bool connection_used = true;
  // SDL's queue was found empty, and SDL has not been called since (only
  // the backend calls it, and SDL queues events only within a call).
  bool queue_empty = false;
};

window_state win;

// Before any SDL call that may talk to the window system or queue events.
void sdl_called() {
  win.connection_used = true;
  win.queue_empty = false;
}

char title[256];  // the program's, shown in the window's frame (UTF-8)

std::vector<SDL_Rect> dirty;    // window rectangles of one present
std::vector<uint8_t> composed;  // screen pixels a smooth block mixes, pointer composited

#if WATCH_X
struct x_watch_state {
  Display* display = nullptr;             // SDL's connection, while the window is on X
  Window window = 0;                      // the window's X id
  XErrorHandler previous = nullptr;       // the handler before ours (SDL's or Xlib's)
  XIOErrorHandler previous_io = nullptr;  // Xlib's, which reports the loss and exits
  bool probing = false;       // errors expected (a property of a window that may be gone)
  bool probe_failed = false;  // one came while probing
};

x_watch_state xw;

int on_x_error(Display* display, XErrorEvent* error) {
  if (xw.probing) {
    xw.probe_failed = true;
    return 0;
  }
  // Whatever SDL still asks of a destroyed window fails; the lesson ends at
  // its next safe point instead. The handler is the whole process's, so it
  // also hears SDL's second connection, whose requests name our window too.
  if (error->resourceid == xw.window || (display == xw.display && win.gone)) {
    win.gone = true;
    return 0;
  }
  return xw.previous != nullptr ? xw.previous(display, error) : 0;
}

// Returning from both lets Xlib carry on with the dead connection (its calls
// then do nothing) instead of exiting, so the program ends through its own
// exit path.
int on_x_io_error(Display*) {
  win.gone = true;
  return 0;
}
void on_x_connection_lost(Display*, void*) { win.gone = true; }

void x_watch_start() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(win.window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  xw = {};
  xw.display = info.info.x11.display;
  xw.window = info.info.x11.window;
  xw.previous = XSetErrorHandler(on_x_error);
  xw.previous_io = XSetIOErrorHandler(on_x_io_error);
  XSetIOErrorExitHandler(xw.display, on_x_connection_lost, nullptr);
  // The window's destruction comes as a raw X event.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// After SDL has closed the connection: errors of later connections are none
// of ours.
void x_watch_stop() {
  if (xw.display == nullptr) return;
  XSetErrorHandler(xw.previous);
  XSetIOErrorHandler(xw.previous_io);
  xw = {};
}

bool x_watched() { return xw.display != nullptr; }

// Waits up to ms for input on the window's connection, with SDL's queue and
// Xlib's first; true when SDL has events. SDL is asked to read the
// connection only when it has something: a pump costs several reads of it,
// and a wait that ends at its deadline found nothing to read. The flush
// before the sleep, which sends what was asked of the server and also
// takes in what xcb has read (two reads of the connection), is needed only
// once SDL has used the connection: a waiting panel's wake-ups at its
// deadlines then cost the one wait and nothing else.
bool x_wait_for_input(int ms) {
  if (!win.queue_empty) {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
    win.queue_empty = true;
  }
  if (win.gone) return false;
  // Unused since, the connection is as the last flush left it, with
  // nothing in Xlib's queue (or SDL would have been asked to read it).
  bool queued = false;
  if (win.connection_used) {
    XFlush(xw.display);
    win.connection_used = false;
    queued = XEventsQueued(xw.display, QueuedAlready) != 0;
  }
  if (!queued) {
    pollfd connection = {ConnectionNumber(xw.display), POLLIN, 0};
    if (poll(&connection, 1, ms) <= 0) return false;
  }
  sdl_called();
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
  win.queue_empty = true;
  return false;
}

bool x_window_destroyed(const SDL_Event& ev) {
  if (xw.display == nullptr || ev.syswm.msg == nullptr ||
      ev.syswm.msg->subsystem != SDL_SYSWM_X11) {
    return false;
  }
  const XEvent& x = ev.syswm.msg->msg.x11.event;
  return x.type == DestroyNotify && x.xdestroywindow.window == xw.window;
}

// The window a window manager names on the root window must name itself, or
// it is what a manager that has ended left behind.
bool x_supporting_window(Window of, Atom check, Window* named) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(xw.display, of, check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
  const bool found = status == Success && type == XA_WINDOW && format == 32 && count == 1;
  if (found) *named = Window(*reinterpret_cast<unsigned long*>(data));
  if (data != nullptr) XFree(data);
  return found;
}

bool x_window_manager_runs() {
  const Atom check = XInternAtom(xw.display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  xw.probing = true;
  xw.probe_failed = false;
  Window named = 0, again = 0;
  const bool runs = x_supporting_window(DefaultRootWindow(xw.display), check, &named) &&
                    x_supporting_window(named, check, &again) && again == named;
  XSync(xw.display, False);
  xw.probing = false;
  return runs && !xw.probe_failed;
}

// Without a window manager nobody acts on SDL's fullscreen request.
bool fullscreen_needs_own() { return xw.display != nullptr && !x_window_manager_runs(); }
#else
void x_watch_start() {}
void x_watch_stop() {}
bool x_watched() { return false; }
bool x_wait_for_input(int) { return false; }
bool x_window_destroyed(const SDL_Event&) { return false; }
bool fullscreen_needs_own() { return false; }
#endif

// Blocks until input or ms have passed; true when SDL has input.
bool wait_for_input(int ms) {
  if (x_watched()) return x_wait_for_input(ms);
  sdl_called();
  return SDL_WaitEventTimeout(nullptr, ms) == 1;
}

void set_why(char* why, size_t why_size, const char* text) {
  if (why_size > 0) std::snprintf(why, why_size, "%s", text);
}

bool is_set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Without a display to name, SDL need not even be asked (its probing only
// adds warnings of the libraries it tries).
bool display_is_named(char* why, size_t why_size) {
  if (is_set("SDL_VIDEODRIVER") || is_set("DISPLAY") || is_set("WAYLAND_DISPLAY")) return true;
  set_why(why, why_size, "no display (DISPLAY is not set)");
  return false;
}

// SDL quietly falls back to an invisible driver when no display answers; that
// is no display unless the user chose the driver.
bool display_was_found(char* why, size_t why_size) {
  if (is_set("SDL_VIDEODRIVER")) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
      std::strcmp(driver, "dummy") != 0) {
    return true;
  }
  char text[160];
  if (is_set("DISPLAY")) {
    std::snprintf(text, sizeof text, "no display (DISPLAY=%s cannot be opened)",
                  std::getenv("DISPLAY"));
  } else {
    std::snprintf(text, sizeof text, "no display (WAYLAND_DISPLAY=%s cannot be opened)",
                  std::getenv("WAYLAND_DISPLAY"));
  }
  set_why(why, why_size, text);
  return false;
}

void push_text(uint8_t code) {
  if (win.text_count == TEXT_QUEUE_SIZE) return;
  win.text[(win.text_head + win.text_count) % TEXT_QUEUE_SIZE] = code;
  ++win.text_count;
}

// The surface the picture is drawn into; notices a new window surface (after
// a resize or a fullscreen switch) and then asks for a full repaint.
SDL_Surface* drawing_surface() {
  SDL_Surface* surface = SDL_GetWindowSurface(win.window);
  if (surface == nullptr) return nullptr;
  // Fullscreen may also be left through the window manager.
  const bool fills =
      win.own_fullscreen || (SDL_GetWindowFlags(win.window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (surface != win.target || surface->w != win.frame.window_w ||
      surface->h != win.frame.window_h || fills != win.frame_fills) {
    win.target = surface;
    win.frame_fills = fills;
    win.frame = window_frame_fit(surface->w, surface->h, fills);
    if (win.frame.whole_scale == 0) {
      window_frame_axis_build(W, win.frame.picture_w, &win.columns);
      window_frame_axis_build(H, win.frame.picture_h, &win.rows);
    }
    if (win.shadow != nullptr) SDL_FreeSurface(win.shadow);
    win.shadow = nullptr;
    // The smooth scale writes 0xRRGGBB as it is.
    if (surface->format->format != SDL_PIXELFORMAT_XRGB8888) {
      win.shadow =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      if (win.shadow == nullptr) return nullptr;
    }
    win.repaint = true;
  }
  SDL_Surface* drawn = win.shadow != nullptr ? win.shadow : surface;
  // A changed colour register recolours every pixel of that colour.
  if (win.repaint || std::memcmp(win.rgb, adapter_palette_rgb, sizeof win.rgb) != 0) {
    std::memcpy(win.rgb, adapter_palette_rgb, sizeof win.rgb);
    for (int c = 0; c < 16; ++c) {
      const uint32_t rgb = win.rgb[c];
      win.pixel[c] = SDL_MapRGB(drawn->format, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
    }
    win.repaint = true;
  }
  return drawn;
}

// The window block of a smooth scale that shows screen pixels x0..x1,
// y0..y1: every window pixel mixing any of them is mixed again, from all the
// screen pixels it covers.
SDL_Rect draw_rect_smooth(SDL_Surface* s, int x0, int y0, int x1, int y1) {
  const window_frame& f = win.frame;
  int32_t c0, c1, r0, r1;
  window_frame_cover_columns(f, x0, x1, &c0, &c1);
  window_frame_cover_rows(f, y0, y1, &r0, &r1);
  c0 -= f.left, c1 -= f.left, r0 -= f.top, r1 -= f.top;
  const int32_t sx0 = win.columns.first[size_t(c0)];
  const int32_t sx1 = win.columns.first[size_t(c1)] + win.columns.count[size_t(c1)] - 1;
  const int32_t sy0 = win.rows.first[size_t(r0)];
  const int32_t sy1 = win.rows.first[size_t(r1)] + win.rows.count[size_t(r1)] - 1;
  const int32_t stride = sx1 - sx0 + 1;
  composed.resize(size_t(stride) * size_t(sy1 - sy0 + 1));
  for (int32_t y = sy0; y <= sy1; ++y) {
    window_frame_compose_row(win.screen, int16_t(y), int16_t(sx0), int16_t(sx1), win.pointer,
                             composed.data() + size_t(y - sy0) * size_t(stride));
  }
  auto* corner =
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + (f.top + r0) * s->pitch) +
      f.left + c0;
  window_frame_mix_block(win.columns, win.rows, composed.data(), sx0, sy0, stride,
                         adapter_palette_rgb, c0, c1, r0, r1, corner, s->pitch / 4);
  return {f.left + c0, f.top + r0, c1 - c0 + 1, r1 - r0 + 1};
}

// Converts one screen rectangle into its scaled window block and returns the
// block.
SDL_Rect draw_rect(SDL_Surface* s, const display_rect& r) {
  const window_frame& f = win.frame;
  const int x0 = std::max<int>(r.x0, 0), x1 = std::min<int>(r.x1, W - 1);
  const int y0 = std::max<int>(r.y0, 0), y1 = std::min<int>(r.y1, H - 1);
  if (x0 > x1 || y0 > y1) return {0, 0, 0, 0};
  if (f.whole_scale == 0) return draw_rect_smooth(s, x0, y0, x1, y1);
  const int32_t wx0 = window_frame_column(f, x0), wx1 = window_frame_column(f, x1 + 1);
  const int32_t wy0 = window_frame_row(f, y0), wy1 = window_frame_row(f, y1 + 1);
  uint8_t indices[W];
  uint32_t values[W];
  int32_t wy = wy0;
  for (int y = y0; y <= y1; ++y) {
    const int32_t next_wy = window_frame_row(f, y + 1);
    window_frame_compose_row(win.screen, int16_t(y), int16_t(x0), int16_t(x1), win.pointer,
                             indices);
    for (int x = x0; x <= x1; ++x) values[x - x0] = win.pixel[indices[x - x0]];
    auto* first = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + wy * s->pitch);
    // At a whole scale each screen pixel is exactly that many window pixels.
    uint32_t* out = first + wx0;
    for (int x = x0; x <= x1; ++x) out = std::fill_n(out, f.whole_scale, values[x - x0]);
    for (int32_t row = wy + 1; row < next_wy; ++row) {
      auto* line = static_cast<uint8_t*>(s->pixels) + row * s->pitch;
      std::memcpy(line + wx0 * 4, first + wx0, size_t(wx1 - wx0) * 4);
    }
    wy = next_wy;
  }
  return {wx0, wy0, wx1 - wx0, wy1 - wy0};
}

void show(const display_rect* changed, int count) {
  sdl_called();
  SDL_Surface* s = drawing_surface();
  if (s == nullptr || win.screen == nullptr) return;
  const bool full = win.repaint;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  dirty.clear();
  if (full) {
    SDL_FillRect(s, nullptr, win.pixel[0]);  // the letterbox
    const display_rect all = {0, 0, W - 1, H - 1};
    draw_rect(s, all);
    dirty.push_back({0, 0, s->w, s->h});
  } else {
    for (int i = 0; i < count; ++i) {
      const SDL_Rect block = draw_rect(s, changed[i]);
      if (block.w > 0 && block.h > 0) dirty.push_back(block);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (win.shadow != nullptr) {
    SDL_Surface* surface = SDL_GetWindowSurface(win.window);
    for (SDL_Rect& r : dirty) {
      SDL_Rect to = r;
      SDL_BlitSurface(win.shadow, &r, surface, &to);
    }
  }
  win.repaint = false;
  if (!dirty.empty()) {
    SDL_UpdateWindowSurfaceRects(win.window, dirty.data(), int(dirty.size()));
  }
}

void toggle_fullscreen() {
  sdl_called();
  if (win.own_fullscreen) {
    win.own_fullscreen = false;
    SDL_SetWindowSize(win.window, win.windowed.w, win.windowed.h);
    SDL_SetWindowPosition(win.window, win.windowed.x, win.windowed.y);
  } else if ((SDL_GetWindowFlags(win.window) & SDL_WINDOW_FULLSCREEN) != 0) {
    SDL_SetWindowFullscreen(win.window, 0);
  } else if (fullscreen_needs_own()) {
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(win.window), 0), &screen) != 0) {
      return;
    }
    SDL_GetWindowPosition(win.window, &win.windowed.x, &win.windowed.y);
    SDL_GetWindowSize(win.window, &win.windowed.w, &win.windowed.h);
    win.own_fullscreen = true;
    SDL_SetWindowPosition(win.window, screen.x, screen.y);
    SDL_SetWindowSize(win.window, screen.w, screen.h);
  } else {
    SDL_SetWindowFullscreen(win.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  win.repaint = true;
  show(nullptr, 0);
}

uint8_t button_bit(uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

void mouse_event(input_event* e, int32_t window_x, int32_t window_y) {
  *e = input_event{input_kind::mouse, win.buttons, 0, window_frame_screen_x(win.frame, window_x),
                   window_frame_screen_y(win.frame, window_y)};
}

// The BIOS scan code of a key without a character.
uint8_t scan_code_of(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_UP:
      return 72;
    case SDLK_DOWN:
      return 80;
    case SDLK_LEFT:
      return 75;
    case SDLK_RIGHT:
      return 77;
    case SDLK_PAGEUP:
      return 73;
    case SDLK_PAGEDOWN:
      return 81;
    case SDLK_HOME:
      return 71;
    default:  // SDLK_END
      return 79;
  }
}

// Keys that are not text. Returns true with the event filled in when the key
// goes to the lesson.
bool key_event(const SDL_KeyboardEvent& k, input_event* e) {
  const bool alt = (k.keysym.mod & KMOD_ALT) != 0, ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
  const SDL_Keycode sym = k.keysym.sym;
  if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
    if (k.repeat == 0) toggle_fullscreen();
    return false;
  }
  if (ctrl && (sym == SDLK_c || k.keysym.scancode == SDL_SCANCODE_PAUSE)) {
    *e = input_event{input_kind::ctrl_break, 0, 0, 0, 0};
    return true;
  }
  uint8_t code = 0;
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      code = 13;
      break;
    case SDLK_ESCAPE:
      code = 27;
      break;
    case SDLK_BACKSPACE:
      code = 8;
      break;
    case SDLK_TAB:
      // Shift+Tab has no character: as the BIOS gives it, 0 and scan code 15.
      if ((k.keysym.mod & KMOD_SHIFT) != 0)
        push_text(15);
      else
        code = 9;
      break;
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_LEFT:
    case SDLK_RIGHT:
    case SDLK_PAGEUP:
    case SDLK_PAGEDOWN:
    case SDLK_HOME:
    case SDLK_END:
      // As the BIOS gives them: 0, then the scan code.
      push_text(scan_code_of(sym));
      break;
    default:
      return false;
  }
  *e = input_event{input_kind::key, 0, code, 0, 0};
  return true;
}

// Translates one SDL event; false when it is none of the lesson's business.
bool translate(const SDL_Event& ev, input_event* e) {
  switch (ev.type) {
    case SDL_QUIT:
      *e = input_event{input_kind::quit, 0, 0, 0, 0};
      return true;
    case SDL_SYSWMEVENT:
      if (x_window_destroyed(ev)) win.gone = true;
      return false;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
          ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        win.repaint = true;
        show(nullptr, 0);
      }
      return false;
    case SDL_MOUSEMOTION:
      if (win.warp_pending) {
        win.warp_pending = false;
        // The warp's own motion: the driver has that position already.
        if (ev.motion.x == win.warp_x && ev.motion.y == win.warp_y) return false;
      }
      mouse_event(e, ev.motion.x, ev.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const uint8_t bit = button_bit(ev.button.button);
      if (bit == 0) return false;
      win.buttons =
          ev.type == SDL_MOUSEBUTTONDOWN ? uint8_t(win.buttons | bit) : uint8_t(win.buttons & ~bit);
      mouse_event(e, ev.button.x, ev.button.y);
      return true;
    }
    case SDL_KEYDOWN:
      return key_event(ev.key, e);
    case SDL_TEXTINPUT: {
      uint8_t bytes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
      const int n = cp437_from_utf8(ev.text.text, bytes, int(sizeof bytes));
      for (int i = 0; i < n; ++i) push_text(bytes[i]);
      return false;
    }
    default:
      return false;
  }
}

bool window_open(char* why, size_t why_size) {
  // The run-time services handle the signals (SIGINT as Ctrl-Break, SIGTERM
  // and SIGHUP as closing the window).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The native framebuffer updates just the rectangles given; an accelerated
  // one would redraw the whole window on every present.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!display_is_named(why, why_size)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    set_why(why, why_size, SDL_GetError());
    return false;
  }
  if (!display_was_found(why, why_size)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_Rect desk{0, 0, W, H};
  if (SDL_GetDisplayUsableBounds(0, &desk) != 0) SDL_GetDisplayBounds(0, &desk);
  int32_t width = W, height = H;
  window_frame_opening_size(desk.w, desk.h, &width, &height);
  win = {};
  win.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (win.window == nullptr) {
    set_why(why, why_size, SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // Watched before it is shown: from then on it can be destroyed under us.
  x_watch_start();
  // Smaller, the 8 x 8 text is no longer readable.
  SDL_SetWindowMinimumSize(win.window, W, H);
  SDL_ShowWindow(win.window);
  SDL_ShowCursor(SDL_DISABLE);  // inside the window the toolkit's pointer shows
  SDL_StartTextInput();
  win.repaint = true;
  return true;
}

void window_close() {
  if (win.window == nullptr) return;
  if (win.shadow != nullptr) SDL_FreeSurface(win.shadow);
  SDL_DestroyWindow(win.window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  x_watch_stop();
  win = {};
}

void window_present(const uint8_t* screen, const display_rect* changed, int count,
                    const display_pointer* pointer) {
  if (win.window == nullptr) return;
  win.screen = screen;
  win.pointer = *pointer;
  show(changed, count);
}

bool window_next_input(input_event* event) {
  if (win.window == nullptr) return false;
  if (win.gone && !win.gone_reported) {
    win.gone_reported = true;
    *event = input_event{input_kind::quit, 0, 0, 0, 0};
    return true;
  }
  // Asking the X server costs a few system calls, and the safe points ask
  // many times a millisecond when the lesson polls: every 4 ms is well within
  // a display refresh, and a wait has just asked.
  const uint64_t now = time_now_ns();
  if (now - win.pumped_ns >= PUMP_INTERVAL_NS) {
    sdl_called();
    SDL_PumpEvents();
    win.pumped_ns = now;
  }
  SDL_Event ev;
  // Typed characters already taken from SDL go first, to keep the order.
  while (win.text_count == 0 && !win.queue_empty) {
    if (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) {
      win.queue_empty = true;
      break;
    }
    if (translate(ev, event)) return true;
  }
  if (win.text_count == 0) return false;
  *event = input_event{input_kind::key, 0, win.text[win.text_head], 0, 0};
  win.text_head = (win.text_head + 1) % TEXT_QUEUE_SIZE;
  --win.text_count;
  return true;
}

void window_wait_until(uint64_t deadline_ns) {
  if (win.window == nullptr) {
    time_sleep_until(deadline_ns);
    return;
  }
  if (win.text_count > 0 || win.gone) return;
  // Every wait, however short, blocks in SDL so that input ends it at once.
  for (;;) {
    const uint64_t now = time_now_ns();
    if (deadline_ns <= now) break;
    // Rounded up, so that the wait never ends just short of its deadline and
    // comes back for a zero-length one.
    const uint64_t ms = (deadline_ns - now + 999999u) / 1000000u;
    if (wait_for_input(int(std::min(ms, SIGNAL_LOOK_MS)))) break;
    if (rt_signal_pending() || win.gone) break;
  }
  win.pumped_ns = time_now_ns();
}

void window_warp(int16_t x, int16_t y) {
  if (win.window == nullptr) return;
  if ((SDL_GetWindowFlags(win.window) & (SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS)) == 0) {
    return;
  }
  int32_t wx, wy;
  window_frame_window_pos(win.frame, x, y, &wx, &wy);
  sdl_called();
  // Motion queued before the warp is older than the position just set.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
  SDL_WarpMouseInWindow(win.window, wx, wy);
  win.warp_pending = true;
  win.warp_x = wx;
  win.warp_y = wy;
}

}  // namespace

const display_backend display_window = {
    .name = "window",
    .open = window_open,
    .close = window_close,
    .present = window_present,
    .next_input = window_next_input,
    .wait_until = window_wait_until,
    .warp = window_warp,
    .terminate_closes = true,
};

void platform_use_window_display(const char* text) {
  const char* from = text != nullptr ? text : "";
  size_t n = std::strlen(from);
  if (n >= sizeof title) {
    // Cut short, the title still ends on a whole UTF-8 character.
    n = sizeof title - 1;
    while (n > 0 && (uint8_t(from[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(title, from, n);
  title[n] = '\0';
  display_use(&display_window);
  display_use_host(nullptr);  // a window stands alone
  time_use_virtual(false);
}

}  // namespace pc
