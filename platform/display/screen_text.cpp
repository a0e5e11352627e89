// SPDX-License-Identifier: GPL-2.0-or-later
// The model of the screen's text. Texts keep their slot while they live;
// bands of screen rows and bands of columns know by a bit a slot which texts
// reach into them, so that a cover looks only at the texts in both of its
// bands: every text and every fill of a redraw covers, and most touch
// nothing or one text. Buttons sit by handle; the
// reading order is sorted only when a reader asks after a change.
#include <tarvelin/screen_text.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include <tarvelin/cp437_text.h>
#include "display_internal.h"

namespace pc {

namespace {

// Removing a text leaves these contents behind: only the slot's bit in model.used tells whether
// they count.
struct stored_text {
  screen_text_box box;
  uint8_t colour = 0;
  uint8_t length = 0;
  char bytes[SCREEN_TEXT_MAX_BYTES + 1] = "";
};

struct stored_button {
  bool used = false;
  bool down = false;
  bool greyed = false;
  uint8_t colour = 0;
  uint8_t length = 0;
  screen_text_box box;
  char bytes[SCREEN_TEXT_MAX_BYTES + 1] = "";
};

constexpr int ENTRIES = SCREEN_TEXT_TEXTS + SCREEN_TEXT_BUTTONS;
constexpr int WORDS = SCREEN_TEXT_TEXTS / 64;        // a bit a text slot
constexpr int BAND_ROWS = 16, ROW_BANDS = 30;        // the 480 rows of the screen
constexpr int BAND_COLUMNS = 64, COLUMN_BANDS = 10;  // its 640 columns
// The slots must fill whole words. With a remainder, WORDS would round down and the last slots
// would have no bit.
static_assert(SCREEN_TEXT_TEXTS % 64 == 0);

struct slot_bits {
  uint64_t word[WORDS] = {};
};

// What must hold between calls: text_count equals the number of bits set in used, and a text's bit
// is set in exactly the row and column bands its stored box reaches.
struct screen_text_state {
  stored_text texts[SCREEN_TEXT_TEXTS];
  int16_t text_count = 0;
  slot_bits used;                   // the slots holding a text
  slot_bits rows[ROW_BANDS];        // the texts reaching into each band of rows
  slot_bits columns[COLUMN_BANDS];  // and of columns
  // A high-water mark: storing a text raises it, removing one leaves it, and only clearing takes
  // it back to 0. Slots 0 to 63 need 1, slot 64 makes it 2.
  int16_t words = 0;                // words of the bits that may be set
  stored_button buttons[SCREEN_TEXT_BUTTONS];
  int16_t label_depth = 0;  // inside screen_text_labels_begin
  uint32_t version = 0;
  // The reading order as of ordered_version: an index below
  // SCREEN_TEXT_TEXTS is a text, above a button's slot.
  // Version 0 is the empty model, whose order (none) needs no sorting.
  uint32_t ordered_version = 0;
  int16_t order_count = 0;
  uint16_t order[ENTRIES] = {};
  // The program's own characters' meanings by byte; 0: the code page's.
  uint32_t own[256] = {};
};

screen_text_state model;

// Edges are inclusive, so sharing a single pixel counts: columns 0..9 overlap 9..20 but not
// 10..20.
bool overlaps(const screen_text_box& a, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  return a.x0 <= x1 && x0 <= a.x1 && a.y0 <= y1 && y0 <= a.y1;
}

void changed() { ++model.version; }

void copy_bytes(char* to, uint8_t* length, const char* from, int n) {
  // Cutting at any byte is harmless, as a code page 437 character is one byte. With n at 0, from
  // is not read and may be null.
  n = std::clamp(n, 0, SCREEN_TEXT_MAX_BYTES);
  if (n > 0) std::memcpy(to, from, size_t(n));
  to[n] = '\0';
  *length = uint8_t(n);
}

// Spaces alone show nothing to read (the panels' empty lines).
bool blank(const char* bytes, int length) {
  for (int i = 0; i < length; ++i)
    if (bytes[i] != ' ') return false;
  // An empty text counts as blank too, so it is never recorded.
  return true;
}

// --- texts ----------------------------------------------------------------------------

// The band a row or column lies in; those off the screen count to the nearest.
int row_band(int y) { return std::clamp(y / BAND_ROWS, 0, ROW_BANDS - 1); }
// Column 639 gives band 9, and 700 is clamped to 9 as well. Clamping keeps the order of positions,
// so two boxes that overlap off the screen still meet in a common band.
int column_band(int x) { return std::clamp(x / BAND_COLUMNS, 0, COLUMN_BANDS - 1); }

// Clearing needs the very box the bits were set with, or stale bits stay in other bands. Slot 70
// is bit 6 of word 1; a box over rows 10..40 sets it in row bands 0, 1 and 2.
void set_bands(int slot, const screen_text_box& box, bool on) {
  const uint64_t bit = uint64_t(1) << (slot % 64);
  const int w = slot / 64;
  for (int b = row_band(box.y0); b <= row_band(box.y1); ++b)
    model.rows[b].word[w] = on ? model.rows[b].word[w] | bit : model.rows[b].word[w] & ~bit;
  for (int b = column_band(box.x0); b <= column_band(box.x1); ++b)
    model.columns[b].word[w] =
        on ? model.columns[b].word[w] | bit : model.columns[b].word[w] & ~bit;
}

// The slot must hold a text, otherwise text_count goes down without one leaving. The bands are
// cleared from the stored box, so this has to come before the slot is used again.
void remove_text(int slot) {
  set_bands(slot, model.texts[slot].box, false);
  model.used.word[slot / 64] &= ~(uint64_t(1) << (slot % 64));
  --model.text_count;
  changed();
}

int free_slot() {
  // The run of ones at the low end of a word is as long as the index of its lowest free bit: a
  // word ending in 0111 gives 3.
  for (int w = 0; w < WORDS; ++w)
    if (~model.used.word[w] != 0) return w * 64 + std::countr_one(model.used.word[w]);
  return -1;
}

// --- reading order --------------------------------------------------------------------

const screen_text_box& box_of(uint16_t k) {
  return k < SCREEN_TEXT_TEXTS ? model.texts[k].box : model.buttons[k - SCREEN_TEXT_TEXTS].box;
}

int middle(const screen_text_box& b) { return (b.y0 + b.y1) / 2; }

// Two sorts, because "on the same line" depends on the line's topmost entry and is no consistent
// order to sort by. The first sort goes by middle, then each line found is sorted from the left.
// Nothing is done while the version is the one last sorted.
void order_entries() {
  if (model.ordered_version == model.version) return;
  int16_t n = 0;
  // Each round takes the lowest set bit as a slot, and bits & (bits - 1) drops that bit.
  for (int w = 0; w < WORDS; ++w)
    for (uint64_t bits = model.used.word[w]; bits != 0; bits &= bits - 1)
      model.order[n++] = uint16_t(w * 64 + std::countr_zero(bits));
  for (int16_t i = 0; i < SCREEN_TEXT_BUTTONS; ++i)
    if (model.buttons[i].used) model.order[n++] = uint16_t(SCREEN_TEXT_TEXTS + i);
  uint16_t* const first = model.order;
  std::sort(first, first + n, [](uint16_t a, uint16_t b) {
    const screen_text_box &p = box_of(a), &q = box_of(b);
    if (middle(p) != middle(q)) return middle(p) < middle(q);
    // The index settles the last tie, so equal places come out in the same order each time
    // although std::sort is not stable.
    return p.x0 != q.x0 ? p.x0 < q.x0 : a < b;
  });
  for (int16_t i = 0; i < n;) {
    const screen_text_box& top = box_of(first[i]);
    // The middles already ascend, so only the lower edge needs testing. With a first entry on rows
    // 0..15, one on 4..19 (middle 11) joins its line and one on 10..25 (middle 17) starts the
    // next. Starting at i + 1 makes every round advance.
    int16_t j = int16_t(i + 1);
    while (j < n && middle(box_of(first[j])) <= top.y1) ++j;
    std::sort(first + i, first + j, [](uint16_t a, uint16_t b) {
      const screen_text_box &p = box_of(a), &q = box_of(b);
      if (p.x0 != q.x0) return p.x0 < q.x0;
      return middle(p) != middle(q) ? middle(p) < middle(q) : a < b;
    });
    i = j;
  }
  model.order_count = n;
  model.ordered_version = model.version;
}

// --- JSON -----------------------------------------------------------------------------

struct json_writer {
  char* out;
  int32_t size;
  int32_t n = 0;  // bytes needed so far
  // Past the end of out it only counts, so n ends as the full size needed whatever the buffer
  // holds. With size 0, out is never touched.
  void put(char c) {
    if (n < size) out[n] = c;
    ++n;
  }
  void put(const char* s) {
    while (*s) put(*s++);
  }
  void number(int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so to_chars always has room. It writes
    // no terminating 0, hence the loop up to end.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (const char* p = digits; p != end; ++p) put(*p);
  }
  void string(const char* s) {
    static constexpr char HEX[] = "0123456789abcdef";
    put('"');
    for (; *s; ++s) {
      const uint8_t c = uint8_t(*s);
      if (c == '"' || c == '\\') {
        put('\\');
        put(char(c));
      } else if (c < 0x20) {
        put("\\u00");
        put(HEX[c >> 4]);
        put(HEX[c & 15]);
      } else {
        put(char(c));
      }
    }
    put('"');
  }
  void field(const char* name, int32_t value) {
    put(",\"");
    put(name);
    put("\":");
    number(value);
  }
};

}  // namespace

// --- writers --------------------------------------------------------------------------

void screen_text_written(const screen_text_box& box, uint8_t colour, const char* cp437,
                         int length) {
  // Comes before the checks below: labels and spaces must remove what they overwrite too, and in a
  // full model this may free the slot the new text needs.
  screen_text_cover(box.x0, box.y0, box.x1, box.y1);
  // The test for a full model also keeps free_slot from returning -1 below.
  if (model.label_depth > 0 || model.text_count == SCREEN_TEXT_TEXTS || blank(cp437, length))
    return;
  const int slot = free_slot();
  stored_text& t = model.texts[slot];
  t.box = box;
  t.colour = colour;
  copy_bytes(t.bytes, &t.length, cp437, length);
  model.used.word[slot / 64] |= uint64_t(1) << (slot % 64);
  model.words = std::max<int16_t>(model.words, int16_t(slot / 64 + 1));
  set_bands(slot, box, true);
  ++model.text_count;
  changed();
}

void screen_text_cover(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  if (model.text_count == 0) return;
  const int r0 = row_band(y0), r1 = row_band(y1);
  const int c0 = column_band(x0), c1 = column_band(x1);
  for (int w = 0; w < model.words; ++w) {
    uint64_t in_rows = 0;
    for (int b = r0; b <= r1; ++b) in_rows |= model.rows[b].word[w];
    if (in_rows == 0) continue;
    uint64_t in_columns = 0;
    for (int b = c0; b <= c1; ++b) in_columns |= model.columns[b].word[w];
    // bits is a copy, so remove_text may clear the model's words during the loop.
    for (uint64_t bits = in_rows & in_columns; bits != 0; bits &= bits - 1) {
      const int slot = w * 64 + std::countr_zero(bits);
      // Sharing bands does not prove an overlap: columns 0..20 and 40..60 both lie in column band
      // 0 without touching.
      if (overlaps(model.texts[slot].box, x0, y0, x1, y1)) remove_text(slot);
    }
  }
}

// The programme's own characters and the label depth stay as they are; an already empty model
// keeps its version.
void screen_text_clear() {
  if (model.text_count == 0) return;
  model.text_count = 0;
  model.used = {};
  for (slot_bits& b : model.rows) b = {};
  for (slot_bits& b : model.columns) b = {};
  model.words = 0;
  changed();
}

void screen_text_character(uint8_t byte, uint32_t code_point) {
  // The limit of U+FFFF keeps a character within three UTF-8 bytes, which the size of an entry's
  // utf8 counts on. Byte 0 is the terminator of the stored texts.
  if (byte == 0 || code_point > 0xFFFF || model.own[byte] == code_point) return;
  model.own[byte] = code_point;
  // Stored texts hold only bytes and are converted when read, so a new meaning alters those
  // already on the screen as well.
  changed();
}

void screen_text_labels_begin() { ++model.label_depth; }

void screen_text_labels_end() {
  // An end without a begin is ignored, so the depth cannot go negative and later labels still
  // count as labels.
  if (model.label_depth > 0) --model.label_depth;
}

void screen_button_added(int16_t handle, const screen_text_box& box) {
  if (handle < 1 || handle > SCREEN_TEXT_BUTTONS) return;
  stored_button& b = model.buttons[handle - 1];
  // Adding a handle already in use starts it afresh, with no label and not pressed.
  b = {};
  b.used = true;
  b.box = box;
  changed();
}

void screen_button_label(int16_t handle, const char* cp437, uint8_t colour, uint8_t face) {
  if (handle < 1 || handle > SCREEN_TEXT_BUTTONS || !model.buttons[handle - 1].used) return;
  stored_button& b = model.buttons[handle - 1];
  // Cut to the stored maximum before comparing, so that an overlong label reported again equals
  // its stored form and does not raise the version. A null label has length 0, which keeps memcmp
  // from reading it.
  const int length =
      cp437 == nullptr ? 0 : int(std::min<size_t>(std::strlen(cp437), SCREEN_TEXT_MAX_BYTES));
  constexpr uint8_t LIGHT_GREY = 7, DARK_GREY = 8;
  const bool greyed = colour == DARK_GREY && face == LIGHT_GREY;
  if (b.colour == colour && b.greyed == greyed && b.length == length &&
      (length == 0 || std::memcmp(b.bytes, cp437, size_t(length)) == 0))
    return;
  b.colour = colour;
  b.greyed = greyed;
  copy_bytes(b.bytes, &b.length, cp437, length);
  changed();
}

void screen_button_down(int16_t handle, bool down) {
  if (handle < 1 || handle > SCREEN_TEXT_BUTTONS) return;
  stored_button& b = model.buttons[handle - 1];
  if (!b.used || b.down == down) return;
  b.down = down;
  changed();
}

void screen_button_removed(int16_t handle) {
  if (handle < 1 || handle > SCREEN_TEXT_BUTTONS || !model.buttons[handle - 1].used) return;
  model.buttons[handle - 1] = {};
  changed();
}

void screen_button_forget_all() {
  bool any = false;
  for (stored_button& b : model.buttons) {
    any = any || b.used;
    b = {};
  }
  // With no button in use, readers would see no difference, so the version stays.
  if (any) changed();
}

// --- readers --------------------------------------------------------------------------

uint32_t screen_text_version() { return model.version; }

int screen_text_count() {
  order_entries();
  return model.order_count;
}

// An index is good only for the current version: any change may reorder the entries before the
// next call. The result is a copy and stays valid.
screen_text_item screen_text_entry(int i) {
  screen_text_item item;
  order_entries();
  if (i < 0 || i >= model.order_count) return item;
  const uint16_t k = model.order[i];
  if (k < SCREEN_TEXT_TEXTS) {
    const stored_text& t = model.texts[k];
    item.box = t.box;
    item.colour = t.colour;
    item.length = t.length;
    std::memcpy(item.cp437, t.bytes, sizeof item.cp437);
  } else {
    const stored_button& b = model.buttons[k - SCREEN_TEXT_TEXTS];
    item.kind = SCREEN_BUTTON;
    item.handle = int16_t(k - SCREEN_TEXT_TEXTS + 1);
    item.box = b.box;
    item.colour = b.colour;
    item.down = b.down;
    item.greyed = b.greyed;
    item.length = b.length;
    std::memcpy(item.cp437, b.bytes, sizeof item.cp437);
  }
  // model.own is applied here, at reading time, for texts and button labels alike.
  cp437_to_utf8(item.cp437, item.length, item.utf8, model.own);
  return item;
}

int32_t screen_text_json(char* out, int32_t size) {
  json_writer w{out, size};
  w.put('[');
  const int count = screen_text_count();
  for (int i = 0; i < count; ++i) {
    const screen_text_item e = screen_text_entry(i);
    if (i > 0) w.put(',');
    w.put("{\"kind\":");
    w.put(e.kind == SCREEN_BUTTON ? "\"button\"" : "\"text\"");
    if (e.kind == SCREEN_BUTTON) w.field("handle", e.handle);
    w.put(",\"text\":");
    w.string(e.utf8);
    w.field("x", e.box.x0);
    w.field("y", e.box.y0);
    // Both edges belong to the box, hence the + 1: columns 10..19 are 10 wide.
    w.field("w", e.box.x1 - e.box.x0 + 1);
    w.field("h", e.box.y1 - e.box.y0 + 1);
    w.field("colour", e.colour);
    if (e.kind == SCREEN_BUTTON) {
      w.put(e.down ? ",\"down\":true" : ",\"down\":false");
      w.put(e.greyed ? ",\"greyed\":true" : ",\"greyed\":false");
    }
    w.put('}');
  }
  w.put(']');
  w.put('\0');
  // n includes the terminating 0, so n equal to size still fits. Otherwise the part already
  // written is hidden by making out an empty string; a caller can ask with size 0 first and then
  // allocate what is returned.
  if (w.n > size && size > 0) out[0] = '\0';
  return w.n;
}

// Unlike screen_text_clear this also drops the buttons, the own characters and the label depth.
// Version and ordered_version both return to 0 with order_count 0, so the empty order counts as
// sorted.
void screen_text_reset() { model = {}; }

}  // namespace pc
