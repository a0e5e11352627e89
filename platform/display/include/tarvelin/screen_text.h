// SPDX-License-Identifier: GPL-2.0-or-later
// What the screen shows as text: the texts written and still visible, and
// the on-screen buttons with their labels and whether they are drawn
// pressed. The adapter reports text and what covers it, the button
// machinery its buttons; a reader (the page's backend, for readers of its
// document) takes the entries in reading order, or all as JSON, and polls
// the version to see whether anything changed.
//
// Writers may run at event time (buttons are drawn there): the storage is
// fixed and nothing here allocates.
#pragma once

#include <cstdint>

namespace pc {

constexpr int SCREEN_TEXT_TEXTS = 256;     // texts kept at once; more are not recorded
constexpr int SCREEN_TEXT_BUTTONS = 64;    // buttons kept at once, by handle 1..64
constexpr int SCREEN_TEXT_MAX_BYTES = 96;  // code page 437 bytes kept of one text
// UTF-8 of one text: at most three bytes for each code page 437 byte.
constexpr int SCREEN_TEXT_UTF8_BYTES = 3 * SCREEN_TEXT_MAX_BYTES + 1;

// Absolute screen pixels, inclusive.
struct screen_text_box {
  int16_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

enum screen_text_kind : uint8_t { SCREEN_TEXT = 0, SCREEN_BUTTON = 1 };

struct screen_text_item {
  screen_text_kind kind = SCREEN_TEXT;
  int16_t handle = 0;   // a button's handle; 0 for a text
  screen_text_box box;  // a text: what it covers on the screen; a button: its whole box
  uint8_t colour = 0;   // a text's colour; a button's label colour
  bool down = false;    // a button drawn pressed
  bool greyed = false;  // a button whose label says it is out of use
  uint8_t length = 0;   // bytes of cp437
  char cp437[SCREEN_TEXT_MAX_BYTES + 1] = "";  // as drawn, 0-terminated
  char utf8[SCREEN_TEXT_UTF8_BYTES] = "";      // the same as UTF-8, 0-terminated
};

// --- writers: the adapter ---------------------------------------------------------

// Text drawn into the (already clipped, non-empty) box: whatever text it
// overlaps is gone, and it is recorded unless labels are being drawn or it
// is spaces only.
void screen_text_written(const screen_text_box& box, uint8_t colour, const char* cp437, int length);
// An area written over (a fill, an image): texts overlapping it are gone.
// Lines and pixels do not cover.
void screen_text_cover(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// The whole screen cleared: every text is gone, the buttons stay.
void screen_text_clear();
// The font draws the program's own character at byte (1..255), which readers
// take as code_point (up to U+FFFF); 0 gives the code page's meaning back.
void screen_text_character(uint8_t byte, uint32_t code_point);

// --- writers: the button machinery ------------------------------------------------

// Between these the text drawn is a button's label, which the button
// reports itself: it covers, but is not recorded as a text. They nest.
void screen_text_labels_begin();
void screen_text_labels_end();

void screen_button_added(int16_t handle, const screen_text_box& box);
// The label (code page 437, may be null or empty), its colour and the face's.
// Dark grey on light grey is the look of a button out of use: greyed.
void screen_button_label(int16_t handle, const char* cp437, uint8_t colour, uint8_t face);
void screen_button_down(int16_t handle, bool down);
void screen_button_removed(int16_t handle);
// A new start of the machinery: the old handles mean nothing.
void screen_button_forget_all();

// --- readers ----------------------------------------------------------------------

// Goes up with every change of the model.
uint32_t screen_text_version();
// Entries, texts and buttons together.
int screen_text_count();
// Entry i in reading order: lines from the top, in a line from the left.
// Entries share a line when their middle lies within the height of the
// line's first (topmost) entry. Out of range: an empty text.
screen_text_item screen_text_entry(int i);

// The entries in reading order as a JSON array of objects
//   {"kind":"text","text":"...","x":..,"y":..,"w":..,"h":..,"colour":..}
//   {"kind":"button","handle":..,"text":"...","x":..,"y":..,"w":..,"h":..,
//    "colour":..,"down":false,"greyed":false}
// Returns the bytes the whole array needs with its terminating 0. Written
// only when it fits in size, else nothing (out[0] = 0 when size > 0): never
// cut off.
int32_t screen_text_json(char* out, int32_t size);
// Enough for any model: an entry's JSON takes at most this many bytes.
constexpr int32_t SCREEN_TEXT_JSON_ENTRY_MAX = 160 + SCREEN_TEXT_UTF8_BYTES;
constexpr int32_t SCREEN_TEXT_JSON_MAX =
    3 + (SCREEN_TEXT_TEXTS + SCREEN_TEXT_BUTTONS) * SCREEN_TEXT_JSON_ENTRY_MAX;

}  // namespace pc
