// SPDX-License-Identifier: GPL-2.0-or-later
#include "adapter_fixture.h"

#include <algorithm>

#include <tarvelin/headless.h>
#include <tarvelin/time_source.h>
#include "display_internal.h"

namespace {

// Presents what is waiting, a refresh or more after the last present, so
// that only what draw marks is pending afterwards.
void present_now() {
  pc::time_advance_to(pc::time_now_ns() + 1000000000u);
  pc::display_present_if_due();
}

// What is marked and not yet presented, whether or not a pixel changed.
std::vector<pc::display_rect> pending() {
  const pc::display_rect* rects = nullptr;
  const int count = pc::display_pending_changes(&rects);
  return {rects, rects + count};
}

}  // namespace

pc::display_rect marked_by(const std::function<void()>& draw) {
  present_now();
  draw();
  pc::display_rect box = {0, 0, -1, -1};
  for (const pc::display_rect& r : pending()) {
    if (box.x0 > box.x1) {
      box = r;
    } else {
      box = {std::min(box.x0, r.x0), std::min(box.y0, r.y0), std::max(box.x1, r.x1),
             std::max(box.y1, r.y1)};
    }
  }
  present_now();
  return box;
}

std::vector<pc::display_rect> marks_of(const std::function<void()>& draw) {
  present_now();
  draw();
  std::vector<pc::display_rect> rects = pending();
  present_now();
  return rects;
}
