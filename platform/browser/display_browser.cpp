// SPDX-License-Identifier: GPL-2.0-or-later
// The browser display: the page's canvas (platform/browser/shell.html). The
// changed rectangles are composed with the pointer and turned into RGBA here,
// in a picture the page reads straight out of the heap; the page puts them at
// its next animation frame, so a burst of presents costs one put. The page
// owns the canvases; the frame (where the picture sits in the canvas, and so
// how pointer positions map back) is computed here with the window's maths
// and read by the page through the exported functions below.
//
// Waiting yields to the browser: the program's stack is unwound (ASYNCIFY)
// and resumed when the page's promise settles, at the deadline or at the
// next input, whichever comes first. Measured in headless Chromium (and
// checked by bench/browser_bench.sh), a press on a button is on the canvas
// within one animation frame of the browser's event at the median of 50
// presses and within two at the worst; a wait that slept its whole step
// would add up to that step.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <tarvelin/adapter.h>
#include <tarvelin/display_browser.h>
#include <tarvelin/locale.h>
#include <tarvelin/screen_text.h>
#include <tarvelin/time_source.h>
#include <tarvelin/window_frame.h>

namespace pc {
namespace {

constexpr int W = ADAPTER_SCREEN_WIDTH;
constexpr int H = ADAPTER_SCREEN_HEIGHT;

struct browser_state {
  bool open = false;                                   // between open and close
  window_frame frame = window_frame_fit(W, H, false);  // the picture in the canvas, device pixels
  uint32_t rgb[16] = {};                               // the colour registers rgba was made from
  uint32_t rgba[16] = {};                              // palette index -> RGBA bytes as one word
  bool text_told = false;                              // the page has heard of the screen's text
  uint32_t text_version = 0;                           // the model's version it last heard of
};

browser_state page = {};

// The composed screen as RGBA, read by the page; it must not move, which is
// why the module's memory does not grow.
uint32_t picture[W * H];

// Input as the page queues it: kind, buttons, key, canvas x and y.
enum page_input : int32_t { PAGE_MOUSE = 0, PAGE_KEY = 1, PAGE_CTRL_BREAK = 2 };

// clang-format off
EM_JS(int, page_open, (uint32_t* pixels), {
  return Module.page.open(Module, HEAPU8.buffer, pixels) ? 1 : 0;
});
EM_JS(void, page_close, (), { Module.page.close(); });
EM_JS(void, page_put, (int x0, int y0, int x1, int y1), { Module.page.put(x0, y0, x1, y1); });
// The screen's text changed: the page fetches it at its next frame, so that
// a burst of presents costs one fetch.
EM_JS(void, page_text_changed, (), {
  if (Module.page.textChanged) Module.page.textChanged();
});
EM_JS(int, page_pending, (), { return Module.page.pending() ? 1 : 0; });
EM_JS(int, page_take, (int32_t* out), {
  const e = Module.page.take();
  if (!e) return 0;
  for (let i = 0; i < 5; ++i) HEAP32[(out >> 2) + i] = e[i];
  return 1;
});
EM_ASYNC_JS(void, page_wait, (double ms), { await Module.page.wait(ms); });
// The page names itself in the language it shows; a page without its own
// title takes the program's.
EM_JS(void, page_title, (const char* title), {
  if (Module.page.title) {
    Module.page.title(UTF8ToString(title));
  } else {
    document.title = UTF8ToString(title);
  }
});
// The languages the page's reader chose, as a list for locale_set_languages
// ("en", "de"); -1 when the page names none. ASCII by the page's own choice.
EM_JS(int, page_languages, (char* out, int size), {
  const list = Module.page.languages;
  if (typeof list !== 'string') return -1;
  const n = Math.min(list.length, size - 1);
  for (let i = 0; i < n; ++i) HEAPU8[out + i] = list.charCodeAt(i) & 0x7F;
  HEAPU8[out + n] = 0;
  return n;
});
EM_JS(void, page_focus_edges, (int at_first, int at_last), {
  Module.page.focusEdges = { first: at_first !== 0, last: at_last !== 0 };
});
EM_JS(void, page_offer_setting, (const char* words), {
  if (Module.page.offerSetting) Module.page.offerSetting(UTF8ToString(words));
});
// clang-format on

uint32_t rgba_of(uint32_t rgb) {
  // Little-endian words: R, G, B, A in memory order, as ImageData wants them.
  return 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

// A program may set the colour registers at any time; the adapter then marks
// the whole screen, so the next present converts every pixel anew.
void read_palette() {
  if (std::memcmp(page.rgb, adapter_palette_rgb, sizeof page.rgb) == 0) return;
  std::memcpy(page.rgb, adapter_palette_rgb, sizeof page.rgb);
  for (int c = 0; c < 16; ++c) page.rgba[c] = rgba_of(page.rgb[c]);
}

// One word compared at each present; the JSON is made only when the page
// asks for it.
void tell_text() {
  const uint32_t version = screen_text_version();
  if (page.text_told && version == page.text_version) return;
  page.text_told = true;
  page.text_version = version;
  page_text_changed();
}

// The model as JSON for the page, made at its request; never cut off, as
// the buffer holds any model.
char text_json[SCREEN_TEXT_JSON_MAX];

bool browser_open(char* why, size_t why_size) {
  std::memcpy(page.rgb, adapter_palette_rgb, sizeof page.rgb);
  for (int c = 0; c < 16; ++c) page.rgba[c] = rgba_of(page.rgb[c]);
  if (page_open(picture) == 0) {
    if (why_size > 0) std::snprintf(why, why_size, "%s", "the page has no canvas");
    return false;
  }
  page.open = true;
  return true;
}

void browser_close() {
  if (!page.open) return;
  tell_text();
  page.open = false;
  page_close();
}

void browser_present(const uint8_t* screen, const display_rect* changed, int count,
                     const display_pointer* pointer) {
  if (!page.open) return;
  read_palette();
  uint8_t indices[W];
  for (int i = 0; i < count; ++i) {
    const display_rect& r = changed[i];
    for (int16_t y = r.y0; y <= r.y1; ++y) {
      window_frame_compose_row(screen, y, r.x0, r.x1, *pointer, indices);
      uint32_t* out = picture + int32_t(y) * W;
      for (int16_t x = r.x0; x <= r.x1; ++x) out[x] = page.rgba[indices[x - r.x0]];
    }
    page_put(r.x0, r.y0, r.x1, r.y1);
  }
  tell_text();
}

bool browser_next_input(input_event* event) {
  if (!page.open) return false;
  int32_t e[5];
  if (page_take(e) == 0) return false;
  switch (e[0]) {
    case PAGE_MOUSE:
      *event = input_event{input_kind::mouse, uint8_t(e[1] & 7), 0,
                           window_frame_screen_x(page.frame, e[3]),
                           window_frame_screen_y(page.frame, e[4])};
      return true;
    case PAGE_KEY:
      *event = input_event{input_kind::key, 0, uint8_t(e[2]), 0, 0};
      return true;
    case PAGE_CTRL_BREAK:
      *event = input_event{input_kind::ctrl_break, 0, 0, 0, 0};
      return true;
    default:
      return false;
  }
}

void browser_wait_until(uint64_t deadline_ns) {
  const uint64_t now = time_now_ns();
  if (deadline_ns <= now) return;
  if (page.open && page_pending() != 0) return;
  page_wait(double(deadline_ns - now) / 1e6);
}

void browser_offer_setting(const char* words) { page_offer_setting(words); }

void browser_focus_edges(bool at_first, bool at_last) {
  page_focus_edges(at_first ? 1 : 0, at_last ? 1 : 0);
}

// The page around the canvas: the link to what is shown, and the focus that
// may leave the picture for the page's own controls.
const display_host page_host = {
    .offer_setting = browser_offer_setting,
    .focus_edges = browser_focus_edges,
};

}  // namespace

// What the page asks of the frame: it draws each put rectangle into the block
// these give, and maps nothing itself.
extern "C" {

// The canvas now has w x h device pixels (the whole screen when full is
// non-zero); returns the picture's place as left, top, width, height (four
// words).
EMSCRIPTEN_KEEPALIVE const int32_t* browser_layout(int32_t w, int32_t h, int32_t full) {
  static int32_t place[4];
  page.frame = window_frame_fit(w, h, full != 0);
  place[0] = page.frame.left;
  place[1] = page.frame.top;
  place[2] = page.frame.picture_w;
  place[3] = page.frame.picture_h;
  return place;
}

EMSCRIPTEN_KEEPALIVE int32_t browser_column(int32_t x) {
  return window_frame_column(page.frame, x);
}

EMSCRIPTEN_KEEPALIVE int32_t browser_row(int32_t y) { return window_frame_row(page.frame, y); }

// The screen's text as a JSON array (platform/display's screen_text_json),
// UTF-8 at browser_text_json(); returns its length without the final 0.
EMSCRIPTEN_KEEPALIVE int32_t browser_text_fetch() {
  return screen_text_json(text_json, SCREEN_TEXT_JSON_MAX) - 1;
}

EMSCRIPTEN_KEEPALIVE const char* browser_text_json() { return text_json; }
}

// The browser has no window and cannot move the system pointer; the
// toolkit's pointer follows the next pointer event. Closing the page ends
// everything at once, so no request to terminate ever reaches the program.
const display_backend display_browser = {
    .name = "browser",
    .open = browser_open,
    .close = browser_close,
    .present = browser_present,
    .next_input = browser_next_input,
    .wait_until = browser_wait_until,
    .warp = nullptr,
    .terminate_closes = false,
};

void platform_use_browser_display(const char* title) {
  // A page's build reads no environment: the languages are the page's.
  char languages[64];
  if (page_languages(languages, int(sizeof languages)) >= 0) locale_set_languages(languages);
  page_title(title != nullptr ? title : "");
  display_use(&display_browser);
  display_use_host(&page_host);
  time_use_virtual(false);
}

}  // namespace pc
