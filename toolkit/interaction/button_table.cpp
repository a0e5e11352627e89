// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdlib>
#include <cstring>

#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>
#include <tarvelin/interrupts.h>
#include <tarvelin/screen_text.h>
#include "buttons_internal.h"
#include "mouse_internal.h"

button_machinery button_data;

namespace {

constexpr char MESSAGE_NO_MEMORY[] = "\r\n\nTARVELIN: unable to allocate memory for button\r\n\n";
constexpr char MESSAGE_TOO_MANY[] = "\r\n\nTARVELIN: too many buttons\r\n\n";
constexpr char MESSAGE_INVALID_COORDS[] = "\r\n\nTARVELIN: invalid button coordinates\r\n\n";
constexpr char MESSAGE_INVALID_HANDLE[] = "\r\n\nTARVELIN: invalid button handle\r\n\n";

void* allocate(size_t bytes) {
  void* block = std::calloc(1, bytes);
  if (block == nullptr) _gfatal(MESSAGE_NO_MEMORY);
  return block;
}

void write_guard(uint8_t* at) {
  const uint16_t guard = BUTTON_GUARD_WORD;
  std::memcpy(at, &guard, sizeof guard);
}

int16_t screen_x(float x) { return int16_t(_gdevx(x) + gstate.vp_left); }
int16_t screen_y(float y) { return int16_t(_gdevy(y) + gstate.vp_top); }
int16_t dev_x(int x) { return int16_t(x - gstate.vp_left); }
int16_t dev_y(int y) { return int16_t(y - gstate.vp_top); }

// The user pattern has to go back through setfillpattern: setfillstyle takes
// pattern 12 but only selects the user bits in force, which a drawing in
// between may have replaced.
struct saved_fill {
  pc::fill_settings settings;
  uint8_t pattern[8];
};

saved_fill save_fill() {
  saved_fill saved{};
  pc::getfillsettings(&saved.settings);
  pc::getfillpattern(saved.pattern);
  return saved;
}

void restore_fill(const saved_fill& saved) {
  if (saved.settings.pattern == pc::ADAPTER_FILL_USER)
    pc::setfillpattern(saved.pattern, saved.settings.color);
  else
    pc::setfillstyle(saved.settings.pattern, saved.settings.color);
}

uint16_t mouse_mask_for(int16_t accept_buttons) {
  uint16_t mask = 0;
  if (accept_buttons & 1) mask |= 0x06;
  if (accept_buttons & 2) mask |= 0x18;
  if (accept_buttons & 4) mask |= 0x60;
  return mask;
}

}  // namespace

void button_require_active() {
  if (!(gstate.flags & GFLAG_BUTTONS)) _gfatal(BUTTON_MESSAGE_NOT_ACTIVE);
}

void button_init(int16_t max_buttons, int16_t stack_size, int16_t buffer_size) {
  _gcheck();
  if (gstate.mouse_active == 0) _gfatal(MOUSE_MESSAGE_NO_DRIVER);
  if (gstate.flags & GFLAG_BUTTONS) {
    mouse_defevent(1, 127, button_mouse_event);
    return;
  }
  gstate.flags |= GFLAG_BUTTONS;
  // A later ginit drops the flag; the blocks of the earlier start go, and
  // what the screen's model knew of its buttons.
  pc::screen_button_forget_all();
  std::free(button_data.table);
  std::free(button_data.stack);
  std::free(button_data.buffer);
  // The table is sized in full width: a 16-bit byte count would wrap for
  // large tables and leave button_count slots pointing past the block.
  const size_t slots = max_buttons > 0 ? size_t(max_buttons) : 1;
  button_data.table = static_cast<button_record*>(allocate(slots * sizeof(button_record)));
  button_data.count = max_buttons;
  button_data.frozen.scan_due = true;  // whatever the new block holds is looked at once
  // Indexes and handles of the old table mean nothing in the new one, which
  // may be smaller: no hot or armed button, no event queued for one.
  button_data.hot = -1;
  button_data.armed = -1;
  button_data.read_index = button_data.write_index;

  button_data.stack_size = uint16_t(uint16_t(stack_size) & 0xFFFE);
  button_data.stack = static_cast<uint8_t*>(allocate(size_t(button_data.stack_size) + 2));
  write_guard(button_data.stack);

  button_data.buffer_size = uint16_t(buffer_size);
  button_data.buffer = static_cast<uint8_t*>(allocate(size_t(button_data.buffer_size) + 2));
  write_guard(button_data.buffer + button_data.buffer_size);

  mouse_defevent(1, 127, button_mouse_event);
  mouse_data.pointer_moved_hook = button_track_pointer;
  gstate.button_freeze_hook = button_freeze;
  gstate.button_frozen = &button_data.frozen;
}

uint16_t button_bufsize(float x1, float y1, float x2, float y2) {
  _gcheck();
  const int16_t left = screen_x(x1), top = screen_y(y1);
  const int16_t right = screen_x(x2), bottom = screen_y(y2);
  if (left >= right || top >= bottom) _gfatal(MESSAGE_INVALID_COORDS);
  // Room for a face and its depth moved right and down.
  return pc::imagesize(left, top, int16_t(right + 9), int16_t(bottom + 2));
}

int16_t button_define(float x1, float y1, float x2, float y2, int16_t face_color,
                      int16_t shadow_color, int16_t depth, int16_t back_color, int16_t press_mask,
                      int16_t release_mask, const void* image_up, const void* image_down,
                      int16_t accept_buttons, button_pointer pointer, button_callback callback) {
  button_require_active();
  button_save_xor();

  int16_t index = 0;
  while (index < button_data.count && (button_data.table[index].status & BUTTON_IN_USE)) ++index;
  if (index >= button_data.count) _gfatal(MESSAGE_TOO_MANY);
  button_record& record = button_data.table[index];

  record.left = screen_x(x1);
  record.top = screen_y(y1);
  record.right = screen_x(x2);
  record.bottom = screen_y(y2);
  record.shadow_color = uint8_t(shadow_color);
  record.depth = int8_t(uint8_t(depth));
  record.back_color = uint8_t(back_color);
  record.press_mask = uint8_t(press_mask);
  record.release_mask = uint8_t(release_mask);
  record.image_up = image_up;
  record.image_down = image_down;
  record.pointer = pointer;
  record.callback = callback;
  record.status = BUTTON_IN_USE;
  record.mouse_mask = mouse_mask_for(accept_buttons);

  if (image_up == nullptr) {
    record.image_down = nullptr;
    if (record.right <= record.left || record.top >= record.bottom) _gfatal(MESSAGE_INVALID_COORDS);
  } else {
    // The image fixes the size; the frame around it is k pixels in all.
    uint16_t header[2];
    std::memcpy(header, _gimage_loadoverlay(image_up), sizeof header);
    const int d = record.depth;
    const int k = d > 0 ? d + 4 : (d == 0 ? 2 : 0);
    record.right = int16_t(record.left + header[0] + k);
    record.bottom = int16_t(record.top + header[1] + k);
  }

  const int16_t handle = int16_t(index + 1);
  // The whole button as defined: the first drawing shrinks the edges to the face.
  pc::screen_button_added(handle, {record.left, record.top, record.right, record.bottom});
  button_draw_up(&record, 0, 1);
  if (image_up == nullptr) button_label(handle, face_color, nullptr, 0, BLACK);
  if (callback != nullptr) callback(handle, BUTTON_EV_DEFINE);
  button_track_pointer();

  button_restore_xor();
  return handle;
}

void button_label(int16_t handle, int16_t face_color, const char* text, int16_t size,
                  int16_t text_color) {
  button_require_active();
  _gguard_open();
  button_save_xor();
  const button_record& record = button_data.table[button_check_handle(handle)];

  const int shift = (record.status & BUTTON_DRAWN_DOWN) ? record.depth : 0;
  const int left = record.left + shift, top = record.top + shift;
  const int right = record.right + shift, bottom = record.bottom + shift;

  const saved_fill fill = save_fill();
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, face_color);
  pc::bar(dev_x(left), dev_y(top), dev_x(right), dev_y(bottom));
  restore_fill(fill);

  pc::screen_button_label(handle, text, uint8_t(text_color & 0x0F), uint8_t(face_color & 0x0F));
  if (text != nullptr && text[0] != '\0') {
    pc::text_settings settings;
    pc::gettextsettings(&settings);
    const int16_t color = pc::getcolor();
    pc::setcolor(text_color);
    int x = (left + right) / 2, y = (top + bottom) / 2;
    if (size != 0) {
      pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_HORIZ_DIR, size);
      pc::settextjustify(pc::ADAPTER_CENTER_TEXT, pc::ADAPTER_CENTER_TEXT);
    } else {
      // The font and size chosen through the toolkit stay; a third of the
      // height below the centre line puts a bottom-justified label in the middle.
      pc::settextstyle(settings.font, pc::ADAPTER_HORIZ_DIR, settings.charsize);
      pc::settextjustify(pc::ADAPTER_CENTER_TEXT, pc::ADAPTER_BOTTOM_TEXT);
      y += pc::textheight(text) / 3;
    }
    // The label is read as the button's, not as a text of its own.
    pc::screen_text_labels_begin();
    pc::outtextxy(dev_x(x), dev_y(y), text);
    pc::screen_text_labels_end();
    pc::setcolor(color);
    pc::settextstyle(settings.font, settings.direction, settings.charsize);
    pc::settextjustify(settings.horiz, settings.vert);
  }

  button_restore_xor();
  _gguard_close();
}

void button_remove(int16_t handle, int16_t mode) {
  button_require_active();
  const int16_t index = button_check_handle(handle);
  button_record& record = button_data.table[index];
  if (button_data.frozen.depth != 0 && mode != 511) {
    const uint16_t saved = pc::interrupts_save_disable();
    record.status |= BUTTON_REMOVE_PENDING;
    button_data.frozen.scan_due = true;
    pc::interrupts_restore(saved);
    return;
  }

  button_freeze(1);
  record.status = 0;
  pc::screen_button_removed(handle);
  _gguard_open();
  button_save_xor();
  const saved_fill fill = save_fill();
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, record.back_color);

  const uint16_t saved = pc::interrupts_save_disable();
  if (button_data.hot == index) {
    button_data.hot = -1;
    button_restore_pointer();
  }
  if (button_data.armed == index) button_data.armed = -1;
  pc::interrupts_restore(saved);

  const int d = record.depth;
  pc::bar(dev_x(record.left - 2), dev_y(record.top - 2), dev_x(record.right + d + 2),
          dev_y(record.bottom + d + 2));

  restore_fill(fill);
  button_restore_xor();
  _gguard_close();
  button_freeze(0);
}

void button_coords(int16_t handle, float* x1, float* y1, float* x2, float* y2) {
  button_require_active();
  const button_record& record = button_data.table[button_check_handle(handle)];
  *x1 = float(_gworldx(dev_x(record.left)));
  *y1 = float(_gworldy(dev_y(record.top)));
  *x2 = float(_gworldx(dev_x(record.right)));
  *y2 = float(_gworldy(dev_y(record.bottom)));
}

int16_t button_check_handle(int16_t handle) {
  const int index = handle - 1;
  if (index < 0 || index >= button_data.count || !(button_data.table[index].status & BUTTON_IN_USE))
    _gfatal(MESSAGE_INVALID_HANDLE);
  return int16_t(index);
}

// A save beyond the fixed stack is only counted. Its matching restore puts
// copy mode back: such a save runs inside others that already turned XOR off.
void button_save_xor() {
  const int16_t mode = gxor(0);
  if (button_data.xor_depth < BUTTON_XOR_STACK_SIZE)
    button_data.xor_stack[button_data.xor_depth] = mode;
  ++button_data.xor_depth;
}

void button_restore_xor() {
  if (button_data.xor_depth == 0) return;
  --button_data.xor_depth;
  gxor(button_data.xor_depth < BUTTON_XOR_STACK_SIZE ? button_data.xor_stack[button_data.xor_depth]
                                                     : 0);
}

void button_reset_state() {
  std::free(button_data.table);
  std::free(button_data.stack);
  std::free(button_data.buffer);
  button_data = {};
  pc::screen_button_forget_all();
}
