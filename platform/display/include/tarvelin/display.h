// SPDX-License-Identifier: GPL-2.0-or-later
// The display behind the adapter: where the framebuffer is shown and where
// input comes from. A backend opens and closes, presents the index buffer
// (with the changed rectangles and the software pointer), hands over pending
// input and blocks until input or a deadline. No backend type is visible
// above platform/.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// The screen every display shows: rows of palette indices, one byte a pixel.
constexpr int16_t DISPLAY_WIDTH = 640;
constexpr int16_t DISPLAY_HEIGHT = 480;

struct display_rect {
  int16_t x0, y0, x1, y1;  // absolute screen pixels, inclusive
};

// The software pointer as the mouse driver shows it: 16 rows of AND and XOR
// masks (bit 15 leftmost), the hot spot, and the screen position of the hot
// spot. It is composited when presenting, never drawn into the framebuffer.
struct display_pointer {
  uint16_t screen_mask[16];
  uint16_t cursor_mask[16];
  int16_t hot_x, hot_y;
  int16_t x, y;
  bool visible;
};

enum class input_kind : uint8_t {
  mouse,       // pointer position and button state (x, y, buttons)
  key,         // a key with its DOS code
  quit,        // the window was closed
  ctrl_break,  // Ctrl+C or Ctrl+Break
};

struct input_event {
  input_kind kind;
  uint8_t buttons;  // mouse: bit value 1 left, 2 right, 4 middle held
  uint8_t key;      // key: DOS code (13 Enter, 27 Esc, code page 437 byte)
  int16_t x, y;     // mouse: screen pixel
};

// A display is only what differs between a window, a page and memory: the
// scripted input and actions of a run live in the event-time layer
// (interrupts.h), the page's own hooks in the host record below.
struct display_backend {
  const char* name;
  // Opens the display; on failure writes the cause into why and returns false.
  bool (*open)(char* why, size_t why_size);
  void (*close)();
  // Shows the screen as presented (a copy the display core keeps, which
  // changes only at presents); only the rectangles listed have changed since
  // the last present (the pointer's place as last shown and its new one are
  // among them).
  void (*present)(const uint8_t* screen, const display_rect* changed, int count,
                  const display_pointer* pointer);
  // Takes one pending input event; false when there is none.
  bool (*next_input)(input_event* event);
  // Blocks until input arrives or the time source reaches deadline_ns.
  void (*wait_until)(uint64_t deadline_ns);
  // Moves the system pointer (window backends); may be null.
  void (*warp)(int16_t x, int16_t y);
  // A request to terminate the program (SIGTERM) counts as closing this
  // display while the graphics mode shows it: a person's window, not a
  // scripted run.
  bool terminate_closes;
};

// What a display's surroundings may take from the program beyond the
// picture: a page offers a link and lets the focus leave the picture. Either
// hook may be null.
struct display_host {
  // What the program shows, as the words a new start takes to show it again
  // (NAME=VALUE, separated by '&'); a page offers them as a link.
  void (*offer_setting)(const char* words);
  // Whether the program's keyboard focus stands on its first or its last
  // control: there Shift+Tab or Tab may leave the program's picture for the
  // rest of a page, as they leave any group of controls.
  void (*focus_edges)(bool at_first, bool at_last);
};

// Chooses the backend that initgraph opens; the default is the headless one.
void display_use(const display_backend* backend);
const display_backend* display_current();
// Chooses the host told of the program's setting and focus (null: none); the
// platform_use_*_display calls choose it with the display. The default is the
// headless one.
void display_use_host(const display_host* host);

// Opens the display chosen, showing screen (DISPLAY_HEIGHT rows of
// DISPLAY_WIDTH bytes) from then on; on failure writes the cause into why
// and returns false. Entering and leaving the graphics mode call them
// (bios_enter_graphics_mode, bios_set_video_mode).
bool display_open(const uint8_t* screen, char* why, size_t why_size);
void display_close();
bool display_is_open();
// Hands the words to the host's offer_setting while the display is open.
void display_offer_setting(const char* words);
void display_focus_edges(bool at_first, bool at_last);

// The adapter reports every change of the framebuffer here.
void display_mark(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// And every change of the colour registers: the whole screen looks
// different without an index changed, so it is presented whatever the pixels.
void display_mark_colours();
// Changes reported while open, ever counted up: the event time tells drawing
// from idle polling by whether it moved. Changes of the pointer on the
// screen (shown, hidden or moved there) between two reads count once.
uint64_t display_mark_count();

// The mouse driver reports the pointer here.
void display_set_pointer(const display_pointer& pointer);
// Only the pointer's visibility, everything else as last set: the drawing
// guard's hide and show, which must cost next to nothing.
void display_set_pointer_visible(bool visible);
const display_pointer& display_get_pointer();

// Presents if something looks different from the last present and that is
// at least one display refresh ago. Marked pixels that equal what was
// presented and a pointer that looks as shown (hidden and shown again in
// place) are no change; a change of the colour registers always is one. The first
// present after display_open is always made. Called at safe points.
void display_present_if_due();
// The time at which a present is due (UINT64_MAX when nothing looks
// different, so that unchanged pixels are no reason to wake); settles the
// marks made since it was last asked.
uint64_t display_present_due_ns();

// Input and waiting, through the backend. A closed display brings no input;
// waiting on it lets the time source sleep.
bool display_next_input(input_event* event);
void display_wait_until(uint64_t deadline_ns);
void display_warp(int16_t x, int16_t y);

// The headless backend (the window and the page have headers of their own).
extern const display_backend display_headless;
// It keeps the words last offered (headless_offered_setting).
extern const display_host display_headless_host;

// Switches the whole platform to the headless display, its host that keeps
// the offered words, and the virtual clock (the default).
void platform_use_headless_display();

}  // namespace pc
