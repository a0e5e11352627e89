// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics toolkit: world coordinates in floating point mapped onto pixel
// viewports, lines that can shade the area beside them, fills, text, arcs and
// saved screen images, all drawing through the graphics adapter.
//
// Two conventions run through every operation: the init check (a call before
// ginit is a fatal error) and the drawing guard (every drawing call freezes
// button drawing and hides the mouse pointer while it runs).
//
// A fatal error (a misuse: a call before ginit, an illegal viewport, an
// image outside the viewport) writes the toolkit's message to the console
// and ends the program with status 255. World coordinates are floats in the
// units of the window; pixels are 16-bit; colours are palette indices 0..15.
// Calls whose names begin with an underscore are the toolkit's own helpers,
// declared here for the layers above it.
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

// Starts the toolkit. path: the directory of the adapter's driver file, ""
// when the driver is registered (pc::registerfardriver). tag must begin with
// TARVELIN_VERSION_TAG (checked at the first call; else fatal). start_graphics
// non-zero enters the 640 x 480 graphics mode; 0 only resets the toolkit's
// settings on a screen already up. An adapter error is fatal. Afterwards: the
// screen cleared, the largest viewport square on the glass at the right-hand
// edge with the window 0..1 x 0..1, thin solid copy-mode lines, a solid black
// fill, text at size 1 justified left and bottom. Returns the console's
// direct-video switch (pc::rt_directvideo) as it found it; gend restores it.
int16_t ginit(const char* path, const char* tag, int16_t start_graphics);
// Leaves the graphics mode for the video mode found at the first ginit; the
// toolkit is uninitialised again (the next call must be ginit).
void gend();
// Fatal before ginit; otherwise writes a pending adapter error's message, if
// any, and returns its code (0 none).
int16_t _ginit_check();
// Writes text to the console (the error stream), in text and graphics mode.
void _gmessage(const char* text);
[[noreturn]] void _gfatal(const char* message);  // _gmessage, then exit status 255
// The screen's size in pixels: 640 and 480.
int16_t gscreenwidth();
int16_t gscreenheight();
// Clears the whole screen to colour 0 (black), whatever the viewport; the
// current point stays.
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

// The viewport: absolute screen pixels, inclusive; drawing is clipped to it.
// Fatal unless 0 <= left < right < 640 and 0 <= top < bottom < 480. The
// window changes with it so that every world point keeps its pixel; call
// gwindow afterwards for a window of its own.
void gviewport(int16_t left, int16_t top, int16_t right, int16_t bottom);
// The largest 4:3 viewport from the top-left corner (the whole 640 x 480
// screen) with the window 0..4/3 x 0..1.
void gviewport43();
// The world coordinates of the viewport's left and right edge pixels and of
// its bottom and top ones: y runs upwards when ymin < ymax. The two of an
// axis must differ.
void gwindow(float xmin, float xmax, float ymin, float ymax);
// The world distance of n pixels to the right (gdx) and downwards (gdy;
// negative in a window with y upwards).
float gdx(int16_t n);
float gdy(int16_t n);
// World to pixels relative to the viewport's top-left corner, halves rounded
// away from zero.
int16_t _gdevx(float x);
int16_t _gdevy(float y);
// Pixels relative to the viewport's top-left corner to world coordinates.
double _gworldx(int16_t px);
double _gworldy(int16_t py);
// A world x distance in whole pixels, truncated towards zero (depths, radii).
int16_t _gxpixels(float distance);
// The current point after text moved the adapter's position: its world x
// (y), updated only when it no longer names the adapter's pixel.
float _gsync_x();
float _gsync_y();

// --- lines, shading and attributes --------------------------------------------

// Moves the current point to (x, y), world coordinates, drawing nothing.
void gmove(float x, float y);
// A line from the current point to (x, y), which becomes the current point,
// in the line colour, thickness, pattern and write mode; with shading on, the
// area between the line and the shading's line or point is filled first in
// the fill colour.
void gdraw(float x, float y);
// The outline of the rectangle with corners (x1, y1) and (x2, y2); the
// current point stays.
void grect(float x1, float y1, float x2, float y2);
// The attributes below each return their previous value, for a restore.
// The colour of lines, arcs and text, 0..15.
int16_t gcolor(int16_t c);
// Non-zero: lines 3 pixels thick; 0: 1 pixel.
int16_t gthick(int16_t t);
// The line pattern: 16 bits repeated along a line, bit 15 first, a set bit
// drawn; -1 solid.
int16_t glinestyle(int16_t p);
// Non-zero: lines are XOR-ed into the screen (drawing one twice removes it);
// 0: copied. Returns the previous mode, 0 or 1.
int16_t gxor(int16_t f);
// Shading for the gdraw lines that follow: the area between each line and
// the vertical line at world x (gshadex), the horizontal line at world y
// (gshadey) or the point (x, y) (gshadepoint); gshadeoff ends it.
void gshadex(float x);
void gshadey(float y);
void gshadepoint(float x, float y);
void gshadeoff();

// --- areas and fills ---------------------------------------------------------------

// The fill colour, 0..15; returns the previous one.
int16_t gfillcolor(int16_t c);
// A fill pattern from now on: 8 bytes, one a row from the top, bit 7 the
// leftmost pixel; set bits in the fill colour, clear ones black. It repeats
// every 8 screen pixels. There is no call back to solid fills.
void gfillpattern(const uint8_t* pattern);
// The rectangle with corners (x1, y1) and (x2, y2) filled, without outline.
void gbar(float x1, float y1, float x2, float y2);
// gbar with an outline in the line colour and a side depth world x units
// deep receding up and to the right; top non-zero draws its top as well.
void gbar3d(float x1, float y1, float x2, float y2, float depth, int16_t top);
// Fills from (x, y) out to the pixels of colour border.
void gfloodfill(float x, float y, int16_t border);
// The whole viewport in colour c, solid; the fill settings stay.
void gclear(int16_t c);

// --- text ----------------------------------------------------------------------------

// Text in the 8 x 8 font (code page 437 bytes, zero-terminated) at the
// current point, as justified; left-justified text moves the current point
// past it.
void gtext(const char* text);
// gmove(x, y), then gtext(text).
void gtextxy(float x, float y, const char* text);
// Where text stands against the current point: horizontal 0 left of it
// starting there, 1 centred, 2 ending there; vertical 0 its bottom there,
// 1 centred, 2 its top there.
void gtextjustify(int16_t horizontal, int16_t vertical);
// The text size: each font pixel a block of mulx / divx screen pixels along
// the text and muly / divy across it, rounded down, at least 1; (1, 1, 1, 1)
// is 8 x 8 pixels a character.
void gtextsize(int32_t mulx, int32_t divx, int32_t muly, int32_t divy);
// A character of the program's own in the font, until the next ginit that
// starts graphics: byte code (1..255) draws rows (8 bytes, top row first,
// bit 7 leftmost, as gfillpattern's), and readers of the screen's text take
// it as code_point (Unicode up to U+FFFF, no surrogate). A code of 0, null
// rows or another code point change nothing.
void gtextglyph(uint8_t code, const uint8_t* rows, uint32_t code_point);

// --- arcs ----------------------------------------------------------------------------

// A circular arc about (x, y) in the line colour from start to end, whole
// degrees counter-clockwise from +x (an end below start runs through 0); the
// radius in world x units, round on the screen whatever the window.
void garc(float x, float y, int16_t start, int16_t end, float radius);

// --- screen images ------------------------------------------------------------------

// The bytes ggetimage writes for the rectangle with corners (x1, y1) and
// (x2, y2). Fatal when it reaches outside the viewport or would need more
// than 65534 bytes.
uint16_t gimagesize(float x1, float y1, float x2, float y2);
// Copies that rectangle of the screen into buffer (gimagesize bytes; fatal
// when null), with its width and height.
void ggetimage(float x1, float y1, float x2, float y2, void* buffer);
// Puts an image from ggetimage back with its top-left corner at (x, y),
// combining each pixel by op: 0 copy, 1 XOR, 2 OR, 3 AND, 4 the image's
// inverse (any other value copies). Fatal when null or when it would reach
// outside the viewport.
void gputimage(float x, float y, const void* image, int16_t op);
// The image's bytes themselves: every image is a buffer in memory.
const void* _gimage_loadoverlay(const void* image);
