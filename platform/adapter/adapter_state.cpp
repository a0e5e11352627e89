// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up, errors, the viewport and the attributes.
#include <cstdio>
#include <cstring>

#include <tarvelin/display.h>
#include <tarvelin/runtime.h>
#include "adapter_internal.h"
#include "adapter_sink.h"

namespace pc {

// Keeps the drawing state behind the graphics calls in one global record, `adapter`: the setters
// check and store attributes there, the getters copy them out, and the helpers turn them into clip
// boxes and pattern bits for the drawing code. The driver must be registered, by the address of
// this array, before initgraph can switch graphics on. Calls that fail leave a code in the record,
// which graphresult hands over. graphdefaults resets the attributes within a session, while
// adapter_reset resets the record and clears the screen's pixels.
const uint8_t adapter_vga_driver[] = "beugung 640x480 16-colour VGA driver";

namespace {

// Styles 1 to 3: dotted, centre and dashed.
constexpr uint16_t LINE_STYLE_BITS[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

// Patterns 0 to 11; 12 is the user pattern.
constexpr uint8_t FILL_PATTERNS[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // horizontal lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // thin slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // thick slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // thick backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // thin backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleaving
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
};

}  // namespace

adapter_state adapter;

// The first error wins: later codes are dropped until graphresult clears it. After an initgraph
// that failed for want of a driver, an outtext leaves ADAPTER_ERR_NO_DRIVER in place instead of
// replacing it with ADAPTER_ERR_NOT_INITIALISED.
void adapter_set_error(int16_t code) {
  if (adapter.pending_error == ADAPTER_OK) adapter.pending_error = code;
}

bool adapter_drawing_allowed() {
  if (adapter.graphics_on) return true;
  adapter_set_error(ADAPTER_ERR_NOT_INITIALISED);
  return false;
}

// All four edges are inclusive. With clipping off the box is the whole screen, not the viewport,
// so stores into the framebuffer stay bounded either way.
adapter_clip_box adapter_clip() {
  if (adapter.vp.clip)
    return {adapter.vp.left, adapter.vp.top, adapter.vp.right, adapter.vp.bottom};
  return {0, 0, ADAPTER_SCREEN_WIDTH - 1, ADAPTER_SCREEN_HEIGHT - 1};
}

// For the user pattern the pointer leads into the live record, so a later setfillpattern or
// graphdefaults changes what it reads.
const uint8_t* adapter_fill_bits() {
  if (adapter.fill.pattern == ADAPTER_FILL_USER) return adapter.user_pattern;
  const int16_t p = adapter.fill.pattern;
  return FILL_PATTERNS[(p >= 0 && p < 12) ? p : ADAPTER_FILL_SOLID];
}

// The pattern row follows the absolute screen row, so neighbouring fills join without a seam: y =
// 13 takes row 13 & 7 = 5. The span must be clipped already with x0 <= x1, and the caller marks it
// for the display.
void adapter_fill_span(int16_t y, int16_t x0, int16_t x1) {
  sink_pattern_run(y, x0, x1, adapter_fill_bits()[y & 7], uint8_t(adapter.fill.color & 0x0F));
}

uint16_t adapter_line_bits() {
  if (adapter.line.linestyle == ADAPTER_LINE_USER) return adapter.line.upattern;
  const int16_t s = adapter.line.linestyle;
  return LINE_STYLE_BITS[(s >= 0 && s < 4) ? s : 0];
}

// --- start-up and errors -------------------------------------------------------

int16_t registerfardriver(const void* driver) {
  // The address is compared, not the bytes: a copy of the array is refused.
  if (driver != adapter_vga_driver) {
    adapter_set_error(ADAPTER_ERR_INVALID_DRIVER);
    return ADAPTER_ERR_INVALID_DRIVER;
  }
  adapter.driver_registered = true;
  return ADAPTER_DRIVER_VGA;
}

void initgraph(int16_t* driver, int16_t* mode, const char*) {
  if (*driver != DETECT && *driver != ADAPTER_DRIVER_VGA) {
    adapter_set_error(ADAPTER_ERR_INVALID_DRIVER);
    return;
  }
  // The mode is checked only when the driver is named; with DETECT the incoming *mode is ignored
  // and overwritten on success.
  if (*driver == ADAPTER_DRIVER_VGA && *mode != ADAPTER_MODE_VGAHI) {
    adapter_set_error(ADAPTER_ERR_INVALID_MODE);
    return;
  }
  // We read no driver files: the driver must be the one held in the program.
  if (!adapter.driver_registered) {
    adapter_set_error(ADAPTER_ERR_NO_DRIVER);
    return;
  }
  // When graphics are already on, the display is not entered again, but glyphs, attributes and
  // screen are still reset below.
  if (!adapter.graphics_on) {
    if (!bios_enter_graphics_mode(adapter_screen(), adapter.no_display_why,
                                  sizeof adapter.no_display_why)) {
      adapter_set_error(ADAPTER_ERR_NO_DISPLAY);
      return;
    }
  }
  adapter.graphics_on = true;
  // A new start draws the code page's glyphs, whatever an earlier one set.
  adapter_reset_glyphs();
  *driver = ADAPTER_DRIVER_VGA;
  *mode = ADAPTER_MODE_VGAHI;
  // Carries over graphics_on, set above, so the reset does not switch graphics off again.
  graphdefaults();
  cleardevice();
}

void closegraph() {
  if (!adapter.graphics_on) return;
  adapter.graphics_on = false;
  bios_set_video_mode(0x03);
}

// Resets the whole record and puts back only what must outlive it: a new field that has to survive
// needs saving here too. The glyphs lie outside the record and stay as they are.
void graphdefaults() {
  const bool on = adapter.graphics_on;
  const bool registered = adapter.driver_registered;
  const int16_t error = adapter.pending_error;
  char why[sizeof adapter.no_display_why];
  std::memcpy(why, adapter.no_display_why, sizeof why);
  adapter = {};
  adapter.graphics_on = on;
  adapter.driver_registered = registered;
  adapter.pending_error = error;
  std::memcpy(adapter.no_display_why, why, sizeof why);
  adapter_palette_defaults();
}

// Reading clears the code, so a second call returns ADAPTER_OK; a caller needing it twice must
// keep it.
int16_t graphresult() {
  const int16_t code = adapter.pending_error;
  adapter.pending_error = ADAPTER_OK;
  return code;
}

// Formatted messages share one static buffer, cut to 159 characters, which the next formatted
// message overwrites.
const char* grapherrormsg(int16_t code) {
  static char text[160];
  switch (code) {
    case ADAPTER_OK:
      return "no error";
    case ADAPTER_ERR_NOT_INITIALISED:
      return "graphics not initialized (call initgraph)";
    case ADAPTER_ERR_NO_DISPLAY:
      if (adapter.no_display_why[0] == '\0') return "no display found";
      std::snprintf(text, sizeof text, "no display found: %s", adapter.no_display_why);
      return text;
    case ADAPTER_ERR_NO_DRIVER:
      return "graphics driver not registered";
    case ADAPTER_ERR_INVALID_DRIVER:
      return "invalid graphics driver";
    case ADAPTER_ERR_INVALID_MODE:
      return "invalid graphics mode";
    case ADAPTER_ERR_GENERIC:
      return "graphics error";
    case ADAPTER_ERR_INVALID_FONT:
      return "invalid font";
    default:
      std::snprintf(text, sizeof text, "graphics error (code %d)", code);
      return text;
  }
}

int16_t getmaxx() { return ADAPTER_SCREEN_WIDTH - 1; }
int16_t getmaxy() { return ADAPTER_SCREEN_HEIGHT - 1; }
int16_t getmaxcolor() { return ADAPTER_COLORS - 1; }

void getaspectratio(int16_t* xasp, int16_t* yasp) {
  *xasp = 10000;  // square pixels
  *yasp = 10000;
}

bool adapter_graphics_on() { return adapter.graphics_on; }

// --- viewport and position -------------------------------------------------------------

void setviewport(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t clip) {
  // The corners are inclusive, so left == right is a valid viewport one pixel wide. A refused call
  // leaves the old viewport and position untouched.
  if (left < 0 || top < 0 || right >= ADAPTER_SCREEN_WIDTH || bottom >= ADAPTER_SCREEN_HEIGHT ||
      right < left || bottom < top) {
    adapter_set_error(ADAPTER_ERR_GENERIC);
    return;
  }
  adapter.vp = {left, top, right, bottom, int16_t(clip != 0)};
  // The position is relative to the viewport, so this puts it at the new top left corner.
  adapter.cp_x = 0;
  adapter.cp_y = 0;
}

void getviewsettings(viewport_settings* settings) { *settings = adapter.vp; }

void moveto(int16_t x, int16_t y) {
  adapter.cp_x = x;
  adapter.cp_y = y;
}

int16_t getx() { return adapter.cp_x; }
int16_t gety() { return adapter.cp_y; }

// --- attributes --------------------------------------------------------------------

void setcolor(int16_t color) { adapter.color = int16_t(color & 0x0F); }
int16_t getcolor() { return adapter.color; }

void setlinestyle(int16_t style, uint16_t pattern, int16_t thickness) {
  if (style < 0 || style > ADAPTER_LINE_USER ||
      (thickness != ADAPTER_THIN && thickness != ADAPTER_THICK)) {
    adapter_set_error(ADAPTER_ERR_GENERIC);
    return;
  }
  // Only the user style keeps the caller's pattern; for the others the table's bits are stored,
  // and getlinesettings reports those.
  adapter.line = {style, style == ADAPTER_LINE_USER ? pattern : LINE_STYLE_BITS[style], thickness};
}

void getlinesettings(line_settings* settings) { *settings = adapter.line; }

void setwritemode(int16_t mode) {
  // Any mode but ADAPTER_XOR becomes copy, without an error.
  adapter.write_mode = mode == ADAPTER_XOR ? ADAPTER_XOR : ADAPTER_COPY;
}

void setfillstyle(int16_t pattern, int16_t color) {
  // ADAPTER_FILL_USER is accepted and brings back the pattern last stored by setfillpattern.
  if (pattern < 0 || pattern > ADAPTER_FILL_USER) {
    adapter_set_error(ADAPTER_ERR_GENERIC);
    return;
  }
  adapter.fill = {pattern, int16_t(color & 0x0F)};
}

void setfillpattern(const uint8_t* pattern, int16_t color) {
  std::memcpy(adapter.user_pattern, pattern, sizeof adapter.user_pattern);
  adapter.fill = {ADAPTER_FILL_USER, int16_t(color & 0x0F)};
}

void getfillsettings(fill_settings* settings) { *settings = adapter.fill; }

// Gives the stored user pattern even while a built-in one is in force.
void getfillpattern(uint8_t* pattern) {
  std::memcpy(pattern, adapter.user_pattern, sizeof adapter.user_pattern);
}

// --- the screen ------------------------------------------------------------------------

void adapter_reset() {
  // Unlike graphdefaults this keeps nothing: the driver registration and any pending error go too.
  adapter = {};
  sink_clear();
  adapter_palette_defaults();
}

}  // namespace pc
