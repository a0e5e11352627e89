// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cstring>

#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>
#include <tarvelin/interrupts.h>
#include <tarvelin/screen_text.h>
#include "buttons_internal.h"
#include "mouse_internal.h"

namespace {

// Draws buttons raised, sunk or with changed colours, and postpones that work while drawing is
// frozen. Under a freeze, calls other than the first drawing only XOR their mask into the record's
// pending byte; the replay later passes the collected mask back in REPLAY mode. BUTTON_DRAWN_DOWN
// tells what the screen shows, BUTTON_DOWN the state wanted, and the resume brings the two
// together. A plain face is moved through the one scratch buffer in button_data. The first drawing
// has to come before the others, because it shrinks the record's edges from the whole button to
// the face.
constexpr char MESSAGE_BUFFER_TOO_SMALL[] =
    "\r\n\nTARVELIN: buffer_size in call to button_init() too small\r\n\n";
constexpr char MESSAGE_FROZEN[] = "\r\n\nTARVELIN: cannot define new buttons while frozen!\r\n\n";

constexpr int16_t REPLAY = 511;
constexpr int16_t FIRST_DRAWING = 1;

int16_t dev_x(int x) { return int16_t(x - gstate.vp_left); }
int16_t dev_y(int y) { return int16_t(y - gstate.vp_top); }
int16_t handle_of(const button_record* record) { return int16_t(record - button_data.table + 1); }

void draw_line(int x1, int y1, int x2, int y2) {
  pc::line(dev_x(x1), dev_y(y1), dev_x(x2), dev_y(y2));
}

void draw_pixel(int x, int y, int color) { pc::putpixel(dev_x(x), dev_y(y), int16_t(color)); }

// Event time XORs new masks into the pending mask at any moment.
void defer_mask(button_record* record, int16_t mask) {
  const uint16_t saved = pc::interrupts_save_disable();
  // Only the low byte changes, so the flags stay. Two masks that arrive before a drawing combine:
  // 0x0F and 0x05 leave 0x0A, and 0x0F twice leaves nothing.
  record->status ^= uint8_t(mask);
  button_data.frozen.scan_due = true;
  pc::interrupts_restore(saved);
}

// Read and cleared in one step with interrupts off, so a mask arriving in between is neither lost
// nor drawn twice.
uint8_t take_mask(button_record* record, int16_t mask) {
  const uint16_t saved = pc::interrupts_save_disable();
  const uint8_t m = uint8_t(mask) ^ uint8_t(record->status & BUTTON_PENDING_MASK);
  record->status &= uint16_t(~BUTTON_PENDING_MASK);
  pc::interrupts_restore(saved);
  return m;
}

// --- the scratch buffer ------------------------------------------------------------

size_t row_bytes(int width) { return size_t((width + 7) / 8) * size_t(gstate.bits_per_pixel); }

// Checked before anything is written into the buffer, so that it is never
// overrun; the guard word behind it stays as the last line of defence.
bool face_fits(int left, int top, int right, int bottom) {
  // A raised button narrower than its bevels has no face left to draw.
  if (right < left || bottom < top) return false;
  const uint16_t adapter_bytes =
      pc::imagesize(dev_x(left), dev_y(top), dev_x(right), dev_y(bottom));
  // Both layouts must fit: the adapter's own for getimage, and the planar one build_solid_image
  // writes. At 4 bits per pixel a face of 20 by 10 needs 4 + 10 * 12 = 124 bytes.
  const size_t planar = 4 + size_t(bottom - top + 1) * row_bytes(right - left + 1);
  if (adapter_bytes != 0xFFFF && std::max<size_t>(adapter_bytes, planar) <= button_data.buffer_size)
    return true;
  _gmessage(MESSAGE_BUFFER_TOO_SMALL);
  return false;
}

void check_buffer_guard() {
  uint16_t guard;
  std::memcpy(&guard, button_data.buffer + button_data.buffer_size, sizeof guard);
  if (guard != BUTTON_GUARD_WORD) _gmessage(MESSAGE_BUFFER_TOO_SMALL);
}

// Plane p of a row holds colour bit (bits_per_pixel - 1 - p).
bool plane_set(int plane, uint8_t m) { return (m >> (gstate.bits_per_pixel - 1 - plane)) & 1; }

// Inverting a plane flips that colour bit in every pixel, which is an XOR with the mask: with 4
// bits per pixel, 0x05 inverts planes 1 and 3. A zero mask leaves the image as it was.
void mask_image(uint8_t m) {
  uint16_t header[2];
  std::memcpy(header, button_data.buffer, sizeof header);
  const size_t plane_bytes = size_t(header[0] + 1 + 7) / 8;
  uint8_t* p = button_data.buffer + sizeof header;
  for (int row = 0; row <= header[1]; ++row)
    for (int plane = 0; plane < gstate.bits_per_pixel; ++plane, p += plane_bytes)
      if (plane_set(plane, m))
        for (size_t i = 0; i < plane_bytes; ++i) p[i] = uint8_t(~p[i]);
  check_buffer_guard();
}

// Every pixel gets the colour m, so putting the image with XOR changes a whole rectangle by the
// mask. The caller has checked the size with face_fits.
void build_solid_image(int width, int height, uint8_t m) {
  const uint16_t header[2] = {uint16_t(width - 1), uint16_t(height - 1)};
  std::memcpy(button_data.buffer, header, sizeof header);
  const size_t plane_bytes = size_t(width + 7) / 8;
  uint8_t* p = button_data.buffer + sizeof header;
  for (int row = 0; row < height; ++row)
    for (int plane = 0; plane < gstate.bits_per_pixel; ++plane, p += plane_bytes)
      std::memset(p, plane_set(plane, m) ? 0xFF : 0x00, plane_bytes);
  check_buffer_guard();
}

// The face at (left, top)-(right, bottom) copied to (to_x, to_y) with its
// colours XOR-ed with the mask. The mask is taken even when the face cannot
// be moved, so that it does not stay pending.
void move_face(button_record* record, int16_t mask, int left, int top, int right, int bottom,
               int to_x, int to_y) {
  const bool fits = face_fits(left, top, right, bottom);
  // The whole face is read before any of it is written, since source and target overlap when the
  // shift is smaller than the face.
  if (fits) pc::getimage(dev_x(left), dev_y(top), dev_x(right), dev_y(bottom), button_data.buffer);
  const uint8_t m = take_mask(record, mask);
  if (!fits) return;
  mask_image(m);
  pc::putimage(dev_x(to_x), dev_y(to_y), button_data.buffer, pc::ADAPTER_COPY);
}

// A flat face has nowhere to move; its colours are XOR-ed in place.
void xor_face(button_record* record, int16_t mask, int left, int top, int right, int bottom) {
  if (uint8_t(mask) == 0 && (record->status & BUTTON_PENDING_MASK) == 0) return;
  const bool fits = face_fits(left, top, right, bottom);
  const uint8_t m = take_mask(record, mask);
  if (!fits) return;
  build_solid_image(right - left + 1, bottom - top + 1, m);
  pc::putimage(dev_x(left), dev_y(top), button_data.buffer, pc::ADAPTER_XOR);
}

// The pointer moves with the face so that it stays on the same spot of it.
void move_pointer_with(const button_record* record, int dx) {
  if (record - button_data.table != button_data.hot) return;
  int16_t x, y;
  mouse_screenpos(&x, &y);
  mouse_screengoto(int16_t(x + dx), int16_t(y + dx));
}

// Frame of the first drawing, from the edges as defined; shrinks the edges
// to the face.
void draw_frame(button_record& r) {
  const int d = r.depth;
  if (d == -1) {
    r.depth = 0;
    return;
  }
  pc::setcolor(BLACK);
  draw_line(r.right, r.top + d + 1, r.right, r.bottom - 1);
  draw_line(r.left + d + 1, r.bottom, r.right - 1, r.bottom);
  if (d == 0) {
    // No corner pixels: the outline looks rounded.
    draw_line(r.left, r.top + 1, r.left, r.bottom - 1);
    draw_line(r.left + 1, r.top, r.right - 1, r.top);
    ++r.left, ++r.top, --r.right, --r.bottom;
  } else if (d > 0) {
    // Two pixels go to the outline and highlight at left and top, d + 2 to shadow and outline
    // opposite: edges 100 and 150 with depth 3 leave a face from 102 to 145.
    r.left = int16_t(r.left + 2);
    r.top = int16_t(r.top + 2);
    r.right = int16_t(r.right - d - 2);
    r.bottom = int16_t(r.bottom - d - 2);
  }
}

void draw_raised_bevel(const button_record& r) {
  const int L = r.left, T = r.top, R = r.right, B = r.bottom, d = r.depth;
  pc::setcolor(WHITE);
  draw_line(L - 1, T - 1, R, T - 1);
  draw_line(L - 1, T, L - 1, B);
  pc::setcolor(r.shadow_color);
  for (int i = -1; i <= d - 1; ++i) {
    draw_line(R + i + 2, T + i, R + i + 2, B);
    draw_line(L + i, B + i + 2, R + d + 1, B + i + 2);
  }
  // The black lines at right and bottom come from draw_frame and neither bevel touches them, so
  // only left, top and the corners are drawn here.
  pc::setcolor(BLACK);
  draw_line(L - 2, T - 1, L - 2, B);
  draw_line(L - 1, T - 2, R, T - 2);
  for (int i = 0; i <= d; ++i) {
    draw_pixel(L + i - 2, B + i + 1, BLACK);
    draw_pixel(R + i + 1, B + i + 1, BLACK);
    draw_pixel(R + i + 1, T + i - 2, BLACK);
  }
}

void draw_sunk_bevel(const button_record& r) {
  const int L = r.left, T = r.top, R = r.right, B = r.bottom, d = r.depth;
  pc::setcolor(WHITE);
  draw_line(L + d, B + d + 1, R + d, B + d + 1);
  draw_line(R + d + 1, T + d, R + d + 1, B + d);
  // The background covers the strip the face uncovered; the last two lines
  // are the sunk face's black edge.
  for (int i = -2; i <= d - 1; ++i) {
    // With depth 3, i from -2 to 0 is background and 1 and 2 are black, next to the face that now
    // starts at L + 3.
    pc::setcolor(i < d - 2 ? r.back_color : BLACK);
    draw_line(L + i, T + i, L + i, B + i + 2);
    draw_line(L + i, T + i, R + i + 2, T + i);
  }
  draw_pixel(L + d - 2, T + d - 2, r.back_color);
  for (int j = 0; j <= d - 1; ++j) {
    draw_pixel(L + j - 2, B + j + 1, r.back_color);
    draw_pixel(R + j + 1, T + j - 2, r.back_color);
  }
}

struct saved_pen {
  int16_t color;
  pc::line_settings line;
};

saved_pen take_pen(int16_t color) {
  saved_pen saved;
  saved.color = pc::getcolor();
  pc::getlinesettings(&saved.line);
  pc::setcolor(color);
  pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THIN);
  return saved;
}

void give_back_pen(const saved_pen& saved) {
  pc::setcolor(saved.color);
  pc::setlinestyle(saved.line.linestyle, saved.line.upattern, saved.line.thickness);
}

}  // namespace

void button_draw_up(button_record* record, int16_t mask, int16_t mode) {
  if (button_data.frozen.depth != 0 && mode != REPLAY) {
    // It cannot wait for the replay: a new record has both BUTTON_DOWN and BUTTON_DRAWN_DOWN
    // clear, so nothing would mark it as due.
    if (mode == FIRST_DRAWING) _gfatal(MESSAGE_FROZEN);
    defer_mask(record, mask);
    return;
  }
  // Events during the drawing are deferred, which keeps them out of the shared buffer. Inside a
  // replay the depth goes from -1 to -2 and back, so the resume below starts no second replay.
  button_freeze(1);
  if (mode == FIRST_DRAWING || (record->status & BUTTON_DRAWN_DOWN)) {
    record->status &= uint16_t(~BUTTON_DRAWN_DOWN);
    // The outermost resume compares the face with BUTTON_DOWN and draws it back if the two differ;
    // a caller must therefore set or clear that flag itself.
    button_data.frozen.scan_due = true;
    pc::screen_button_down(handle_of(record), false);
    const saved_pen pen = take_pen(record->shadow_color);
    _gguard_open();
    button_save_xor();

    // Must come before the edges are read below, as it shrinks them to the face.
    if (mode == FIRST_DRAWING) draw_frame(*record);
    const int L = record->left, T = record->top, R = record->right, B = record->bottom;
    const int d = record->depth;
    // With an up image but no down image, the image is put once and then moved like a plain face.
    if ((mode == FIRST_DRAWING && record->image_up != nullptr) ||
        (mode != FIRST_DRAWING && record->image_down != nullptr)) {
      pc::putimage(dev_x(L), dev_y(T), _gimage_loadoverlay(record->image_up), pc::ADAPTER_COPY);
    } else if (mode != FIRST_DRAWING) {
      if (d != 0)
        move_face(record, mask, L + d, T + d, R + d, B + d, L, T);
      else
        xor_face(record, mask, L, T, R, B);
    }
    // After the face has been moved, since the shadow covers part of where the sunk face lay.
    if (d != 0) draw_raised_bevel(*record);
    if (mode == REPLAY) move_pointer_with(record, -d);

    button_restore_xor();
    _gguard_close();
    give_back_pen(pen);
  }
  button_freeze(0);
}

void button_draw_down(button_record* record, int16_t mask, int16_t mode) {
  if (button_data.frozen.depth != 0 && mode != REPLAY) {
    defer_mask(record, mask);
    return;
  }
  button_freeze(1);
  if (!(record->status & BUTTON_DRAWN_DOWN)) {
    record->status |= BUTTON_DRAWN_DOWN;
    button_data.frozen.scan_due = true;
    pc::screen_button_down(handle_of(record), true);
    const saved_pen pen = take_pen(0);
    _gguard_open();
    button_save_xor();

    const int L = record->left, T = record->top, R = record->right, B = record->bottom;
    const int d = record->depth;
    if (record->image_down != nullptr)
      pc::putimage(dev_x(L + d), dev_y(T + d), _gimage_loadoverlay(record->image_down),
                   pc::ADAPTER_COPY);
    else if (d != 0)
      move_face(record, mask, L, T, R, B, L + d, T + d);
    else
      xor_face(record, mask, L, T, R, B);
    // After move_face, since the strip painted here held part of the face it reads.
    if (d != 0) draw_sunk_bevel(*record);
    if (mode == REPLAY) move_pointer_with(record, d);

    button_restore_xor();
    _gguard_close();
    give_back_pen(pen);
  }
  button_freeze(0);
}

// XORs the face's colours where it is now drawn. A zero mask draws just the pending one, which is
// how hover brings a deferred mask to the screen.
void button_invert(int16_t handle, int16_t mask, int16_t mode) {
  button_require_active();
  button_record* record = &button_data.table[button_check_handle(handle)];
  if (button_data.frozen.depth != 0 && mode != REPLAY) {
    defer_mask(record, mask);
    return;
  }
  button_freeze(1);
  // Taken before the size test, so a face that cannot be drawn leaves no mask pending.
  const uint8_t m = take_mask(record, mask);
  const int shift = (record->status & BUTTON_DRAWN_DOWN) ? record->depth : 0;
  const int L = record->left + shift, T = record->top + shift;
  const int R = record->right + shift, B = record->bottom + shift;
  const bool fits = face_fits(L, T, R, B);
  if (fits) build_solid_image(R - L + 1, B - T + 1, m);

  _gguard_open();
  button_save_xor();
  if (fits) pc::putimage(dev_x(L), dev_y(T), button_data.buffer, pc::ADAPTER_XOR);
  button_restore_xor();
  _gguard_close();
  button_freeze(0);
}
