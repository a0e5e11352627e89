// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/display.h>

#include <algorithm>
#include <cstdint>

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
  int changed_count = 0;                   // entries of changed in use
  display_pointer pointer = {};            // as the mouse driver last reported it
  uint64_t last_present_ns = 0;            // when the screen was last presented
  bool presented_once = false;             // the first present is never held back
  uint64_t marks = 0;                      // changes reported so far, for idle detection
};

display_core_state core;

bool touches(const display_rect& a, const display_rect& b) {
  return a.x0 <= b.x1 + 1 && b.x0 <= a.x1 + 1 && a.y0 <= b.y1 + 1 && b.y0 <= a.y1 + 1;
}

display_rect unite(const display_rect& a, const display_rect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void add_changed(display_rect r) {
  // Rectangles that touch merge, and so may the ones they then touch.
  for (int i = 0; i < core.changed_count;) {
    if (touches(core.changed[i], r)) {
      r = unite(core.changed[i], r);
      core.changed[i] = core.changed[--core.changed_count];
      i = 0;
    } else {
      ++i;
    }
  }
  if (core.changed_count == MAX_CHANGED) {
    for (int i = 1; i < core.changed_count; ++i)
      core.changed[0] = unite(core.changed[0], core.changed[i]);
    r = unite(core.changed[0], r);
    core.changed_count = 0;
  }
  core.changed[core.changed_count++] = r;
}

display_rect pointer_rect(const display_pointer& p) {
  const int16_t x0 = int16_t(p.x - p.hot_x), y0 = int16_t(p.y - p.hot_y);
  return {x0, y0, int16_t(x0 + 15), int16_t(y0 + 15)};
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
  add_changed({0, 0, DISPLAY_WIDTH - 1, DISPLAY_HEIGHT - 1});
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
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  x0 = std::max<int16_t>(x0, 0);
  y0 = std::max<int16_t>(y0, 0);
  x1 = std::min<int16_t>(x1, DISPLAY_WIDTH - 1);
  y1 = std::min<int16_t>(y1, DISPLAY_HEIGHT - 1);
  if (x0 > x1 || y0 > y1) return;
  ++core.marks;
  add_changed({x0, y0, x1, y1});
}

void display_set_pointer(const display_pointer& pointer) {
  const display_pointer old = core.pointer;
  core.pointer = pointer;
  if (old.visible) {
    const display_rect r = pointer_rect(old);
    display_mark(r.x0, r.y0, r.x1, r.y1);
  }
  if (pointer.visible) {
    const display_rect r = pointer_rect(pointer);
    display_mark(r.x0, r.y0, r.x1, r.y1);
  }
}

const display_pointer& display_get_pointer() { return core.pointer; }

uint64_t display_mark_count() { return core.marks; }

uint64_t display_present_due_ns() {
  if (!core.open || core.changed_count == 0) return UINT64_MAX;
  return core.presented_once ? core.last_present_ns + REFRESH_NS : 0;
}

void display_present_if_due() {
  const uint64_t now = time_now_ns();
  if (display_present_due_ns() > now) return;
  core.backend->present(core.screen, core.changed, core.changed_count, &core.pointer);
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
  core.pointer = display_pointer{};
  core.last_present_ns = 0;
  core.presented_once = false;
}

}  // namespace pc
