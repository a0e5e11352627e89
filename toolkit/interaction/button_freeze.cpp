// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/interrupts.h>
#include "buttons_internal.h"

namespace {

constexpr uint16_t KEEP_ON_REPLAY = 0xFE00;  // everything but the pending mask and removal

// A pending mask or removal, or a face that does not show the state.
bool needs_replay(uint16_t f) {
  return (f & (BUTTON_PENDING_MASK | BUTTON_REMOVE_PENDING)) != 0 ||
         ((f & BUTTON_DOWN) != 0) != ((f & BUTTON_DRAWN_DOWN) != 0);
}

// One pass over the table; true when it drew anything.
bool replay_pass() {
  bool worked = false;
  for (int16_t index = 0; index < button_data.count; ++index) {
    button_record* record = &button_data.table[index];
    // A record that needs nothing in a plain read is passed by without
    // disabling interrupts: a check under cli at that moment would have
    // found the same. Every drawing call closes a freeze, so this is the
    // common case by far.
    if (!needs_replay(record->status)) continue;
    const uint16_t saved = pc::interrupts_save_disable();
    const uint16_t f = record->status;
    record->status &= KEEP_ON_REPLAY;
    pc::interrupts_restore(saved);

    const bool down = f & BUTTON_DOWN, drawn_down = f & BUTTON_DRAWN_DOWN;
    const int16_t pending = int16_t(f & BUTTON_PENDING_MASK);
    if (!needs_replay(f)) continue;
    if (f & BUTTON_REMOVE_PENDING)
      button_remove(int16_t(index + 1), 511);
    else if (down && !drawn_down)
      button_draw_down(record, pending, 511);
    else if (drawn_down && !down)
      button_draw_up(record, pending, 511);
    else
      button_invert(int16_t(index + 1), pending, 511);
    worked = true;
  }
  return worked;
}

}  // namespace

// A counter, not a flag: the drawing guard nests, and only the resume that
// closes the outermost freeze draws what fell due.
int16_t button_freeze(int16_t suspend) {
  const int16_t before = button_data.frozen.depth;
  if (suspend != 0) {
    --button_data.frozen.depth;
    return before;
  }
  if (before == 0) return 0;
  ++button_data.frozen.depth;
  if (button_data.frozen.depth != 0) return before;

  // Nothing changed that could leave a record due: the resume after a
  // drawing call, by far the most common, need not look.
  if (!button_data.frozen.scan_due) {
    button_data.frozen.depth = 0;
    return -1;
  }
  // Events during the replay are only recorded; the passes pick them up.
  button_data.frozen.depth = -1;
  while (replay_pass()) {
  }
  // The last pass drew nothing, so nothing came between its reads.
  button_data.frozen.scan_due = false;
  button_data.frozen.depth = 0;
  return -1;
}
