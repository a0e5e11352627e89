// SPDX-License-Identifier: GPL-2.0-or-later
// The graphics adapter: a software implementation of the classic graphics
// library calls over a 640 x 480 indexed framebuffer with 16 colours.
//
// Coordinates are 16-bit pixels relative to the current viewport's top-left
// corner; everything drawn is clipped to the viewport. Colours are palette
// indices 0..15 with the standard EGA default palette. Drawing before
// initgraph (or after closegraph) does nothing; errors are kept for
// graphresult instead of ending the program.
#pragma once

#include <cstdint>

#include <tarvelin/display.h>

namespace pc {

// --- constants ---------------------------------------------------------------

constexpr int16_t DETECT = 0;  // initgraph: detect the adapter

constexpr int16_t ADAPTER_SCREEN_WIDTH = DISPLAY_WIDTH;
constexpr int16_t ADAPTER_SCREEN_HEIGHT = DISPLAY_HEIGHT;
constexpr int16_t ADAPTER_COLORS = 16;

// Driver and mode that detection selects (the 640 x 480, 16-colour VGA mode).
constexpr int16_t ADAPTER_DRIVER_VGA = 9;
constexpr int16_t ADAPTER_MODE_VGAHI = 2;

// graphresult codes.
constexpr int16_t ADAPTER_OK = 0;
constexpr int16_t ADAPTER_ERR_NOT_INITIALISED = -1;
constexpr int16_t ADAPTER_ERR_NO_DISPLAY = -2;
constexpr int16_t ADAPTER_ERR_NO_DRIVER = -3;
constexpr int16_t ADAPTER_ERR_INVALID_DRIVER = -4;
constexpr int16_t ADAPTER_ERR_INVALID_MODE = -10;
constexpr int16_t ADAPTER_ERR_GENERIC = -11;
constexpr int16_t ADAPTER_ERR_INVALID_FONT = -13;

// Write modes (setwritemode) and put operations (putimage).
constexpr int16_t ADAPTER_COPY = 0;
constexpr int16_t ADAPTER_XOR = 1;
constexpr int16_t ADAPTER_PUT_OR = 2;
constexpr int16_t ADAPTER_PUT_AND = 3;
constexpr int16_t ADAPTER_PUT_NOT = 4;

// Line styles and thicknesses (setlinestyle).
constexpr int16_t ADAPTER_LINE_SOLID = 0;
constexpr int16_t ADAPTER_LINE_DOTTED = 1;
constexpr int16_t ADAPTER_LINE_CENTER = 2;
constexpr int16_t ADAPTER_LINE_DASHED = 3;
constexpr int16_t ADAPTER_LINE_USER = 4;
constexpr int16_t ADAPTER_THIN = 1;
constexpr int16_t ADAPTER_THICK = 3;

// Fill patterns (setfillstyle); 12 is the user pattern of setfillpattern.
constexpr int16_t ADAPTER_FILL_EMPTY = 0;
constexpr int16_t ADAPTER_FILL_SOLID = 1;
constexpr int16_t ADAPTER_FILL_USER = 12;

// Text: font 0 is the 8 x 8 bitmap font; justification 0..2 each way.
constexpr int16_t ADAPTER_FONT_BITMAP = 0;
constexpr int16_t ADAPTER_HORIZ_DIR = 0;
constexpr int16_t ADAPTER_VERT_DIR = 1;
constexpr int16_t ADAPTER_LEFT_TEXT = 0, ADAPTER_CENTER_TEXT = 1, ADAPTER_RIGHT_TEXT = 2;
constexpr int16_t ADAPTER_BOTTOM_TEXT = 0, ADAPTER_TOP_TEXT = 2;

// --- records returned by the getters, so a caller can restore a setting ----

struct line_settings {
  int16_t linestyle;  // ADAPTER_LINE_SOLID .. ADAPTER_LINE_USER
  uint16_t upattern;  // the user style's 16 pixels, bit 15 first
  int16_t thickness;  // ADAPTER_THIN or ADAPTER_THICK, pixels
};

struct fill_settings {
  int16_t pattern;  // ADAPTER_FILL_EMPTY .. ADAPTER_FILL_USER
  int16_t color;    // fill colour
};

struct text_settings {
  int16_t font;       // ADAPTER_FONT_BITMAP
  int16_t direction;  // ADAPTER_HORIZ_DIR or ADAPTER_VERT_DIR
  int16_t charsize;   // magnification of the 8 x 8 glyphs, 0 the user size
  int16_t horiz;      // ADAPTER_LEFT_TEXT, ADAPTER_CENTER_TEXT or ADAPTER_RIGHT_TEXT
  int16_t vert;       // ADAPTER_BOTTOM_TEXT, ADAPTER_CENTER_TEXT or ADAPTER_TOP_TEXT
};

struct viewport_settings {
  int16_t left, top, right, bottom;  // absolute screen pixels, inclusive
  int16_t clip;                      // non-zero: drawing is clipped to the viewport
};

// --- the driver held in the program -----------------------------------------

// The EGA/VGA driver linked into the program. Registering it is what lets
// initgraph start without reading a driver file.
extern const uint8_t adapter_vga_driver[];

// Registers a driver held in memory (adapter_vga_driver); returns its driver
// number, or an error code below 0 for anything else.
int16_t registerfardriver(const void* driver);

// --- start-up and errors ----------------------------------------------------

// Enters the graphics mode and opens the display: *driver DETECT (or
// ADAPTER_DRIVER_VGA) and *mode are set to the VGA's 640 x 480 mode; path is
// where a driver file would be, unused once one is registered. Failure
// leaves an error for graphresult.
void initgraph(int16_t* driver, int16_t* mode, const char* path);
// Leaves the graphics mode for the text mode and closes the display.
void closegraph();
// The settings of a fresh start: the whole screen as viewport, position 0,
// white solid thin lines in copy mode, a solid white fill, the EGA palette,
// text left and top justified at size 1.
void graphdefaults();
int16_t graphresult();  // pending error code; reading clears it
// The message of an error code, for the console.
const char* grapherrormsg(int16_t code);

// The largest x (639) and y (479) of the screen and the largest colour (15).
int16_t getmaxx();
int16_t getmaxy();
int16_t getmaxcolor();
// The pixels' aspect as xasp : yasp (equal: square pixels).
void getaspectratio(int16_t* xasp, int16_t* yasp);

// --- viewport and position ---------------------------------------------------

// The viewport in absolute screen pixels, inclusive; clip non-zero clips
// drawing to it. An illegal one leaves an error and changes nothing. The
// position goes to its corner.
void setviewport(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t clip);
void getviewsettings(viewport_settings* settings);
// Clears the whole screen to colour 0 and moves the position to (0, 0).
void cleardevice();
// The current position, relative to the viewport.
void moveto(int16_t x, int16_t y);
int16_t getx();
int16_t gety();

// --- attributes ---------------------------------------------------------------

// The drawing colour of lines, arcs and text, 0..15.
void setcolor(int16_t color);
int16_t getcolor();
// style ADAPTER_LINE_*; pattern the 16 pixels of ADAPTER_LINE_USER, bit 15
// first; thickness ADAPTER_THIN or ADAPTER_THICK.
void setlinestyle(int16_t style, uint16_t pattern, int16_t thickness);
void getlinesettings(line_settings* settings);
// ADAPTER_COPY or ADAPTER_XOR for lines and rectangles (anything else copies).
void setwritemode(int16_t mode);
// A fill pattern ADAPTER_FILL_* (12 the user pattern last set) and colour.
void setfillstyle(int16_t pattern, int16_t color);
// The user pattern: 8 bytes, one a row, bit 7 leftmost; set bits in color,
// clear bits black.
void setfillpattern(const uint8_t* pattern, int16_t color);
void getfillsettings(fill_settings* settings);
void getfillpattern(uint8_t* pattern);  // the 8 bytes of the user pattern

// --- lines and points ---------------------------------------------------------

// Coordinates relative to the viewport. Lines in the colour, style and
// write mode set; line leaves the position, lineto moves it to (x, y).
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void lineto(int16_t x, int16_t y);
void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom);
void drawpoly(int16_t count, const int16_t* points);  // count (x, y) pairs
void putpixel(int16_t x, int16_t y, int16_t color);
uint16_t getpixel(int16_t x, int16_t y);  // the colour there; 0 outside the screen
// An elliptic arc about (x, y) from start_angle to end_angle, degrees
// counter-clockwise from +x, with radii in pixels, in the colour and
// thickness set.
void ellipse(int16_t x, int16_t y, int16_t start_angle, int16_t end_angle, int16_t xradius,
             int16_t yradius);

// --- areas --------------------------------------------------------------------

// Filled in the fill setting: a polygon of count (x, y) pairs, outlined in
// the line settings too; a rectangle without outline; bar with an outline
// and a side depth pixels deep up and to the right (top_flag: its top too);
// the area around (x, y) out to the colour border.
void fillpoly(int16_t count, const int16_t* points);
void bar(int16_t left, int16_t top, int16_t right, int16_t bottom);
void bar3d(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t depth,
           int16_t top_flag);
void floodfill(int16_t x, int16_t y, int16_t border);

// --- images -------------------------------------------------------------------

// Saved rectangles: two words (width - 1, height - 1), then each row as four
// bit planes. imagesize gives the bytes, 0xFFFF when more than 65534;
// getimage copies the rectangle into buffer; putimage puts it at (left,
// top), clipped, by op: ADAPTER_COPY, ADAPTER_XOR, ADAPTER_PUT_OR,
// ADAPTER_PUT_AND or ADAPTER_PUT_NOT (the image inverted).
uint16_t imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom);
void getimage(int16_t left, int16_t top, int16_t right, int16_t bottom, void* buffer);
void putimage(int16_t left, int16_t top, const void* buffer, int16_t op);

// --- text ---------------------------------------------------------------------

// Code page 437 text, zero-terminated, in the colour set: outtext at the
// position (which moves past left-justified horizontal text), outtextxy at
// (x, y) leaving the position.
void outtext(const char* text);
void outtextxy(int16_t x, int16_t y, const char* text);
// The text's height and width in pixels at the size set.
int16_t textheight(const char* text);
int16_t textwidth(const char* text);
// font ADAPTER_FONT_BITMAP; direction ADAPTER_HORIZ_DIR or ADAPTER_VERT_DIR;
// charsize the glyphs' magnification (1 is 8 x 8 pixels), 0 the user size.
void settextstyle(int16_t font, int16_t direction, int16_t charsize);
// Where text stands against its point: ADAPTER_*_TEXT each way.
void settextjustify(int16_t horiz, int16_t vert);
void gettextsettings(text_settings* settings);
// Selects the user size (charsize 0, as settextstyle with size 0 does) and
// sets it: each font pixel becomes a block of multx / divx screen pixels
// along the text and multy / divy across it, rounded down to whole pixels and
// at least 1, so that a ratio below 1 draws at size 1. A divisor or
// multiplier of 0 or below gives 1 too. Widths, heights, justification and
// the advance of outtext follow the same blocks.
void setusercharsize(int16_t multx, int16_t divx, int16_t multy, int16_t divy);
// The glyph text draws for byte code (1..255; 0 ends a text) from now until
// the next initgraph: 8 rows, top first, bit 7 leftmost, as the font's. The
// screen's readers take the byte as code_point, a Unicode character up to
// U+FFFF (0 keeps the code page's meaning). A code of 0, null rows, or a
// code point above U+FFFF or a surrogate change nothing and return false;
// no error waits for graphresult.
bool setuserchar(uint8_t code, const uint8_t rows[8], uint32_t code_point);

// --- colour registers ------------------------------------------------------------

// Sets palette entry colornum (0..15) to a colour of 6 bits per channel
// (0..63; higher bits are ignored), as the VGA's colour registers take it.
void setrgbpalette(int16_t colornum, int16_t red, int16_t green, int16_t blue);

// --- the screen, for the display and for tests --------------------------------

// The framebuffer: ADAPTER_SCREEN_HEIGHT rows of ADAPTER_SCREEN_WIDTH palette
// indices, top row first. It exists (all 0) before initgraph too.
const uint8_t* adapter_screen();
uint8_t adapter_screen_pixel(int16_t x, int16_t y);  // absolute screen pixel

// The 8 x 8 glyphs of code page 437, 8 bytes a glyph, top row first, bit 7 leftmost.
extern const uint8_t adapter_font_8x8[256 * 8];

// The colour registers as they stand, 0xRRGGBB: the EGA palette after
// graphdefaults, changed by setrgbpalette. The display and the picture
// writers read them when they show or write the screen.
extern uint32_t adapter_palette_rgb[16];

// True between a successful initgraph and closegraph.
bool adapter_graphics_on();

}  // namespace pc
