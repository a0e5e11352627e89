// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics toolkit: world coordinates in floating point mapped onto pixel
// viewports, lines that can shade the area beside them, fills, text, arcs and
// saved screen images, all drawing through the graphics adapter.
//
// Two conventions run through every operation: the init check (a call before
// ginit is a fatal error) and the drawing guard (every drawing call freezes
// button drawing and hides the mouse pointer while it runs).
//
// Where things are:
//   state.cpp     gstate, ginit, gend, _ginit_check, the fatal error
//   (the guard is inline below)
//   message.cpp   _gmessage
//   viewport.cpp  viewports, windows and the world/device conversions
//   lines.cpp     gmove, gdraw with shading, grect and the line attributes
//   fills.cpp     fill attributes, bars, flood fill, clearing
//   text.cpp      gtext, gtextxy, justification and size
//   arcs.cpp      garc
//   images.cpp    gimagesize, ggetimage, gputimage
#pragma once

#include <array>
#include <cstdint>

#include <tarvelin/mouse_driver.h>

// The 16 colours of the default EGA palette, by their palette names.
constexpr int16_t BLACK = 0;
constexpr int16_t BLUE = 1;
constexpr int16_t GREEN = 2;
constexpr int16_t CYAN = 3;
constexpr int16_t RED = 4;
constexpr int16_t MAGENTA = 5;
constexpr int16_t BROWN = 6;
constexpr int16_t LIGHTGRAY = 7;
constexpr int16_t DARKGRAY = 8;
constexpr int16_t LIGHTBLUE = 9;
constexpr int16_t LIGHTGREEN = 10;
constexpr int16_t LIGHTCYAN = 11;
constexpr int16_t LIGHTRED = 12;
constexpr int16_t LIGHTMAGENTA = 13;
constexpr int16_t YELLOW = 14;
constexpr int16_t WHITE = 15;

// The toolkit's version tag: a caller's tag must begin with it.
constexpr char TARVELIN_VERSION_TAG[] = "TARV=3.73";

// The toolkit's one state record. Other modules read and write its fields
// directly. Distances are in pixels or world units as noted; colours are
// palette indices.
// The buttons' freeze (kept by the button machinery).
struct button_freeze_state {
  int16_t depth = 0;  // 0 drawing runs; negative while frozen, one lower per freeze
  // Set by every change of a status that can leave a record due for the
  // replay (its state, its face, a pending mask or removal); cleared by a
  // resume that finds none due. Clear, the resume need not look.
  bool scan_due = true;
};

struct graphics_state {
  int16_t flags = 0;          // 0 not initialised; bit value 1 initialised, 4 buttons active
  int16_t mouse_active = 0;   // non-zero while the toolkit manages the mouse pointer
  int16_t vp_left = 0;        // the viewport's left column, absolute pixels, inclusive
  int16_t vp_right = 0;       // its right column
  int16_t vp_bottom = 0;      // its bottom row
  int16_t vp_top = 0;         // its top row
  float scale_x = 1.0f;       // pixels per world unit in x
  float scale_y = 1.0f;       // pixels per world unit in y
  int16_t screen_width = 0;   // pixels, set by ginit
  int16_t screen_height = 0;  // pixels, set by ginit
  float win_xmin = 0.0f;      // the world window: left edge, world units
  float win_xmax = 0.0f;      // right edge
  float win_ymin = 0.0f;      // lower edge
  float win_ymax = 0.0f;      // upper edge
  int16_t color = 0;          // drawing colour
  float cur_x = 0.0f;         // the current point, world units
  float cur_y = 0.0f;
  int16_t saved_direct_video = 0;  // the direct-video switch as ginit found it
  int16_t line_pattern = 0;        // 16-bit line pattern, -1 solid
  int16_t thick = 0;               // non-zero: 3-pixel lines
  int16_t xor_mode = 0;            // 0 copy, 1 XOR
  int16_t fill_color = 0;          // fill colour
  int16_t fill_style = 0;          // adapter fill pattern; 12 = fill_pattern
  uint8_t fill_pattern[8] = {};    // user fill pattern, one byte a row, bit 7 leftmost
  int16_t shade_mode = 0;          // 0 off, 1 to a vertical line, 2 horizontal, 3 a point
  float shade_x = 0.0f;            // world x of the shading line or point
  float shade_y = 0.0f;            // world y of the shading line or point
  int16_t bits_per_pixel = 0;      // log2 of the number of colours
  int16_t saved_video_mode = 0;    // BIOS video mode at the first ginit
  int16_t first_call = 1;          // 1 until the first ginit
  // The toolkit's own tag, zero-terminated.
  std::array<char, sizeof TARVELIN_VERSION_TAG> version_tag = std::to_array(TARVELIN_VERSION_TAG);
  // Set by button_init: the drawing guard freezes the buttons through them,
  // reading the counter itself and calling only for a resume that must look.
  int16_t (*button_freeze_hook)(int16_t suspend) = nullptr;
  button_freeze_state* button_frozen = nullptr;
};

extern graphics_state gstate;

constexpr int16_t GFLAG_INITIALISED = 1;
constexpr int16_t GFLAG_BUTTONS = 4;

// --- state, start-up and shutdown ---------------------------------------------

int16_t ginit(const char* path, const char* tag, int16_t start_graphics);
void gend();
int16_t _ginit_check();
void _gmessage(const char* text);
[[noreturn]] void _gfatal(const char* message);  // _gmessage, then exit status 255
int16_t gscreenwidth();
int16_t gscreenheight();
void gclearscreen();

// Runs the init check when gstate.flags is 0 (the start of every operation).
inline void _gcheck() {
  if (gstate.flags == 0) _ginit_check();
}

// The drawing guard: open before a drawing operation's adapter calls, close
// after. Opening makes the init check. Freeze before hide, show before
// release: the button machinery must never find the pointer hidden by
// someone else while it is allowed to draw. Inline, as every drawing call
// pays for it: with nothing due it is a few counters.
inline void _gguard_open() {
  _gcheck();
  // button_freeze(1)
  if ((gstate.flags & GFLAG_BUTTONS) && gstate.button_frozen != nullptr)
    --gstate.button_frozen->depth;
  if (gstate.mouse_active) pc::mouse_driver_hide();
}

inline void _gguard_close() {
  if (gstate.mouse_active) pc::mouse_driver_show();
  // button_freeze(0): only the resume that must look at the table calls it.
  if ((gstate.flags & GFLAG_BUTTONS) && gstate.button_frozen != nullptr) {
    button_freeze_state& frozen = *gstate.button_frozen;
    if (frozen.depth == -1 && frozen.scan_due)
      gstate.button_freeze_hook(0);
    else if (frozen.depth != 0)
      ++frozen.depth;
  }
}

// --- viewports and world coordinates -------------------------------------------

void gviewport(int16_t left, int16_t top, int16_t right, int16_t bottom);
void gviewport43();
void gwindow(float xmin, float xmax, float ymin, float ymax);
float gdx(int16_t n);
float gdy(int16_t n);
int16_t _gdevx(float x);
int16_t _gdevy(float y);
double _gworldx(int16_t px);
double _gworldy(int16_t py);
// A world x distance in whole pixels, truncated towards zero (depths, radii).
int16_t _gxpixels(float distance);
float _gsync_x();
float _gsync_y();

// --- lines, shading and attributes --------------------------------------------

void gmove(float x, float y);
void gdraw(float x, float y);
void grect(float x1, float y1, float x2, float y2);
int16_t gcolor(int16_t c);
int16_t gthick(int16_t t);
int16_t glinestyle(int16_t p);
int16_t gxor(int16_t f);
void gshadex(float x);
void gshadey(float y);
void gshadepoint(float x, float y);
void gshadeoff();

// --- areas and fills ---------------------------------------------------------------

int16_t gfillcolor(int16_t c);
void gfillpattern(const uint8_t* pattern);
void gbar(float x1, float y1, float x2, float y2);
void gbar3d(float x1, float y1, float x2, float y2, float depth, int16_t top);
void gfloodfill(float x, float y, int16_t border);
void gclear(int16_t c);

// --- text ----------------------------------------------------------------------------

void gtext(const char* text);
void gtextxy(float x, float y, const char* text);
void gtextjustify(int16_t horizontal, int16_t vertical);
void gtextsize(int32_t mulx, int32_t divx, int32_t muly, int32_t divy);

// --- arcs ----------------------------------------------------------------------------

void garc(float x, float y, int16_t start, int16_t end, float radius);

// --- screen images ------------------------------------------------------------------

uint16_t gimagesize(float x1, float y1, float x2, float y2);
void ggetimage(float x1, float y1, float x2, float y2, void* buffer);
void gputimage(float x, float y, const void* image, int16_t op);
const void* _gimage_loadoverlay(const void* image);
