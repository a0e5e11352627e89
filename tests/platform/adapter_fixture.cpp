// SPDX-License-Identifier: GPL-2.0-or-later
#include "adapter_fixture.h"

#include <algorithm>

#include <tarvelin/headless.h>
#include <tarvelin/time_source.h>

namespace {

pc::display_rect box;

void unite_changed(const uint8_t*, const pc::display_rect* changed, int count, uint64_t, void*) {
  for (int i = 0; i < count; ++i) {
    const pc::display_rect& r = changed[i];
    if (box.x0 > box.x1) {
      box = r;
    } else {
      box = {std::min(box.x0, r.x0), std::min(box.y0, r.y0), std::max(box.x1, r.x1),
             std::max(box.y1, r.y1)};
    }
  }
}

std::vector<pc::display_rect> rects;

void collect_changed(const uint8_t*, const pc::display_rect* changed, int count, uint64_t, void*) {
  rects.insert(rects.end(), changed, changed + count);
}

// Presents what is waiting, a refresh or more after the last present.
void present_now() {
  pc::time_advance_to(pc::time_now_ns() + 1000000000u);
  pc::display_present_if_due();
}

}  // namespace

pc::display_rect marked_by(const std::function<void()>& draw) {
  pc::headless_on_present(nullptr, nullptr);
  present_now();
  box = {0, 0, -1, -1};
  pc::headless_on_present(unite_changed, nullptr);
  draw();
  present_now();
  pc::headless_on_present(nullptr, nullptr);
  return box;
}

std::vector<pc::display_rect> marks_of(const std::function<void()>& draw) {
  pc::headless_on_present(nullptr, nullptr);
  present_now();
  rects.clear();
  pc::headless_on_present(collect_changed, nullptr);
  draw();
  present_now();
  pc::headless_on_present(nullptr, nullptr);
  return rects;
}
