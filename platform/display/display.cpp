// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/display.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <tarvelin/time_source.h>
#include "display_internal.h"

namespace pc {

namespace {

constexpr int MAX_CHANGED = 16;  // beyond this, rectangles merge into their bounding box
constexpr uint64_t REFRESH_NS = 1000000000u / 60;

struct display_core_state {
  const display_backend* backend = &display_headless;  // where the screen goes
  const display_host* host = &display_headless_host;   // told of setting and focus; null none
  const uint8_t* screen = nullptr;                     // what is shown, while open
  bool open = false;                                   // between display_open and display_close
  display_rect changed[MAX_CHANGED] = {};  // screen pixels changed since the last present
  // Per entry of changed: known to differ from what was presented (compared,
  // or marked whole), so that a settle compares only what came since.
  bool differs[MAX_CHANGED] = {};
  int changed_count = 0;               // entries of changed in use
  bool unsettled = false;              // marked or pointer set since the last settle
  display_pointer pointer = {};        // as the mouse driver last reported it
  display_pointer shown_pointer = {};  // as last presented
  bool pointer_due = false;            // pointer differs from shown_pointer, as last settled
  bool pointer_on_screen = false;      // some of pointer's square lies on the screen
  bool pointer_flipped = false;        // shown, hidden or moved there since marks was last read
  uint64_t last_present_ns = 0;        // when the screen was last presented
  bool presented_once = false;         // the first present is never held back
  uint64_t marks = 0;                  // changes so far, for idle detection (see header)
};

display_core_state core;

// The screen as last presented, inside every rectangle presented: what a
// backend shows, and what a changed rectangle is compared with. Backends get
// this copy, so a repaint between presents shows nothing unpresented.
uint8_t shown[DISPLAY_HEIGHT][DISPLAY_WIDTH];

bool touches(const display_rect& a, const display_rect& b) {
  return a.x0 <= b.x1 + 1 && b.x0 <= a.x1 + 1 && a.y0 <= b.y1 + 1 && b.y0 <= a.y1 + 1;
}

display_rect unite(const display_rect& a, const display_rect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool contains(const display_rect& outer, const display_rect& inner) {
  return outer.x0 <= inner.x0 && inner.x1 <= outer.x1 && outer.y0 <= inner.y0 &&
         inner.y1 <= outer.y1;
}

void add_changed(display_rect r, bool differs) {
  // The rectangles kept never touch one another, so one inside a kept one
  // changes nothing but what is known of it: most drawing marks inside the
  // area it cleared first.
  for (int i = 0; i < core.changed_count; ++i) {
    if (contains(core.changed[i], r)) {
      core.differs[i] = core.differs[i] || differs;
      return;
    }
  }
  // Rectangles that touch merge, and so may the ones they then touch; what
  // is known to differ stays known (at worst an unchanged pixel is presented).
  for (int i = 0; i < core.changed_count;) {
    if (touches(core.changed[i], r)) {
      r = unite(core.changed[i], r);
      differs = differs || core.differs[i];
      --core.changed_count;
      core.changed[i] = core.changed[core.changed_count];
      core.differs[i] = core.differs[core.changed_count];
      i = 0;
    } else {
      ++i;
    }
  }
  if (core.changed_count == MAX_CHANGED) {
    for (int i = 0; i < core.changed_count; ++i) {
      r = unite(core.changed[i], r);
      differs = differs || core.differs[i];
    }
    core.changed_count = 0;
  }
  core.changed[core.changed_count] = r;
  core.differs[core.changed_count] = differs;
  ++core.changed_count;
}

// Clipped to the screen; false when nothing of it is left.
bool clip(display_rect* r) {
  if (r->x0 > r->x1) std::swap(r->x0, r->x1);
  if (r->y0 > r->y1) std::swap(r->y0, r->y1);
  r->x0 = std::max<int16_t>(r->x0, 0);
  r->y0 = std::max<int16_t>(r->y0, 0);
  r->x1 = std::min<int16_t>(r->x1, DISPLAY_WIDTH - 1);
  r->y1 = std::min<int16_t>(r->y1, DISPLAY_HEIGHT - 1);
  return r->x0 <= r->x1 && r->y0 <= r->y1;
}

bool same_as_shown(const display_rect& r) {
  const size_t w = size_t(r.x1 - r.x0 + 1);
  const uint8_t* now = core.screen + size_t(r.y0) * DISPLAY_WIDTH + size_t(r.x0);
  for (int y = r.y0; y <= r.y1; ++y, now += DISPLAY_WIDTH)
    if (std::memcmp(now, &shown[y][r.x0], w) != 0) return false;
  return true;
}

void take_shown(const display_rect& r) {
  const size_t w = size_t(r.x1 - r.x0 + 1);
  const uint8_t* now = core.screen + size_t(r.y0) * DISPLAY_WIDTH + size_t(r.x0);
  for (int y = r.y0; y <= r.y1; ++y, now += DISPLAY_WIDTH) std::memcpy(&shown[y][r.x0], now, w);
}

bool identical(const display_pointer& a, const display_pointer& b) {
  return a.visible == b.visible && a.x == b.x && a.y == b.y && a.hot_x == b.hot_x &&
         a.hot_y == b.hot_y &&
         std::memcmp(a.screen_mask, b.screen_mask, sizeof a.screen_mask) == 0 &&
         std::memcmp(a.cursor_mask, b.cursor_mask, sizeof a.cursor_mask) == 0;
}

// A hidden pointer looks the same wherever it is and whatever its shape.
bool same_pointer(const display_pointer& a, const display_pointer& b) {
  if (!a.visible && !b.visible) return true;
  return identical(a, b);
}

display_rect pointer_rect(const display_pointer& p) {
  const int16_t x0 = int16_t(p.x - p.hot_x), y0 = int16_t(p.y - p.hot_y);
  return {x0, y0, int16_t(x0 + 15), int16_t(y0 + 15)};
}

// Drops the rectangles whose pixels came back to what was presented (or never
// changed: a pointer hidden and shown again around drawing that drew
// nothing) and notes whether the pointer looks different. Only what was
// marked since the last settle is compared.
void settle() {
  if (!core.unsettled) return;
  core.unsettled = false;
  for (int i = 0; i < core.changed_count;) {
    if (core.differs[i] || !same_as_shown(core.changed[i])) {
      core.differs[i] = true;
      ++i;
      continue;
    }
    --core.changed_count;
    core.changed[i] = core.changed[core.changed_count];
    core.differs[i] = core.differs[core.changed_count];
  }
  core.pointer_due = !same_pointer(core.pointer, core.shown_pointer);
}

void keep_pointer(const display_pointer& p) {
  core.pointer = p;
  display_rect place = pointer_rect(p);
  core.pointer_on_screen = clip(&place);
}

void add_pointer_place(const display_pointer& p) {
  display_rect r = pointer_rect(p);
  if (p.visible && clip(&r)) add_changed(r, true);
}

}  // namespace

void display_use(const display_backend* backend) {
  if (core.open) display_close();
  core.backend = backend;
}

const display_backend* display_current() { return core.backend; }

void display_use_host(const display_host* host) { core.host = host; }

bool display_open(const uint8_t* screen, char* why, size_t why_size) {
  if (why_size > 0) why[0] = '\0';
  if (core.open) return true;
  if (!core.backend->open(why, why_size)) return false;
  core.open = true;
  core.screen = screen;
  core.changed_count = 0;
  core.presented_once = false;
  core.shown_pointer = display_pointer{};
  add_changed({0, 0, DISPLAY_WIDTH - 1, DISPLAY_HEIGHT - 1}, true);
  core.unsettled = true;
  return true;
}

void display_close() {
  if (!core.open) return;
  core.open = false;
  core.changed_count = 0;
  core.backend->close();
}

bool display_is_open() { return core.open; }

void display_offer_setting(const char* words) {
  if (core.open && core.host != nullptr && core.host->offer_setting != nullptr)
    core.host->offer_setting(words);
}

void display_focus_edges(bool at_first, bool at_last) {
  if (core.open && core.host != nullptr && core.host->focus_edges != nullptr)
    core.host->focus_edges(at_first, at_last);
}

void display_mark(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  if (!core.open) return;
  display_rect r = {x0, y0, x1, y1};
  if (!clip(&r)) return;
  ++core.marks;
  add_changed(r, false);
  core.unsettled = true;
}

void display_mark_colours() {
  if (!core.open) return;
  ++core.marks;
  // No index changed, so no comparison would find it: known to differ.
  add_changed({0, 0, DISPLAY_WIDTH - 1, DISPLAY_HEIGHT - 1}, true);
  core.unsettled = true;
}

int display_pending_changes(const display_rect** rects) {
  *rects = core.changed;
  return core.changed_count;
}

// A visible place on the screen, left or taken, counts as a change for the
// event time, as drawing does: counted when the count is read, so that
// setting it is a store. What is presented is settled against the pointer
// shown.
void display_set_pointer(const display_pointer& pointer) {
  const bool was_shown = core.pointer.visible && core.pointer_on_screen;
  keep_pointer(pointer);
  if (!core.open) return;
  if (was_shown || (pointer.visible && core.pointer_on_screen)) core.pointer_flipped = true;
  core.unsettled = true;
}

void display_set_pointer_visible(bool visible) {
  if (visible == core.pointer.visible) return;
  core.pointer.visible = visible;
  // Without branches: every drawing call comes by twice.
  core.pointer_flipped = core.pointer_flipped | (core.open & core.pointer_on_screen);
  core.unsettled = core.unsettled | core.open;
}

const display_pointer& display_get_pointer() { return core.pointer; }

uint64_t display_mark_count() {
  if (core.pointer_flipped) {
    core.pointer_flipped = false;
    ++core.marks;
  }
  return core.marks;
}

uint64_t display_present_due_ns() {
  if (!core.open) return UINT64_MAX;
  settle();
  if (core.changed_count == 0 && !core.pointer_due) return UINT64_MAX;
  return core.presented_once ? core.last_present_ns + REFRESH_NS : 0;
}

void display_present_if_due() {
  const uint64_t due = display_present_due_ns();
  if (due == UINT64_MAX) return;
  const uint64_t now = time_now_ns();
  if (due > now) return;
  // The pointer's place as shown and its new one, for the backend to
  // composite again.
  if (core.pointer_due) {
    add_pointer_place(core.shown_pointer);
    add_pointer_place(core.pointer);
    core.shown_pointer = core.pointer;
    core.pointer_due = false;
  }
  if (core.changed_count == 0) return;  // a pointer changed only off the screen
  for (int i = 0; i < core.changed_count; ++i) take_shown(core.changed[i]);
  core.backend->present(&shown[0][0], core.changed, core.changed_count, &core.pointer);
  core.changed_count = 0;
  core.last_present_ns = now;
  core.presented_once = true;
}

bool display_next_input(input_event* event) { return core.backend->next_input(event); }

void display_wait_until(uint64_t deadline_ns) {
  if (core.open) {
    core.backend->wait_until(deadline_ns);
  } else {
    time_sleep_until(deadline_ns);
  }
}

void display_warp(int16_t x, int16_t y) {
  if (core.open && core.backend->warp != nullptr) core.backend->warp(x, y);
}

void display_reset() {
  display_close();
  core.changed_count = 0;
  core.unsettled = false;
  keep_pointer(display_pointer{});
  core.shown_pointer = display_pointer{};
  core.pointer_due = false;
  core.pointer_flipped = false;
  core.last_present_ns = 0;
  core.presented_once = false;
}

}  // namespace pc
