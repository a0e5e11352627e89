// SPDX-License-Identifier: GPL-2.0-or-later
// The display core: changed rectangles, the present rate, the pointer, and
// presents only of what looks different from the last one.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/headless.h>
#include <tarvelin/time_source.h>
#include "display_internal.h"
#include "pc_internal.h"
#include "support/test_support.h"

namespace {

constexpr uint64_t MS = 1000000;

std::vector<pc::display_rect> last_changed;
const uint8_t* last_screen = nullptr;

// The screen the display shows in these tests; each paint changes pixels.
uint8_t pixels[pc::DISPLAY_HEIGHT][pc::DISPLAY_WIDTH];

void keep_changed(const uint8_t* screen, const pc::display_rect* changed, int count, uint64_t,
                  void*) {
  last_changed.assign(changed, changed + count);
  last_screen = screen;
}

// Sets the pixels to colour and marks them, as the adapter does.
void paint(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour) {
  for (int y = y0; y <= y1; ++y) std::memset(&pixels[y][x0], colour, size_t(x1 - x0 + 1));
  pc::display_mark(x0, y0, x1, y1);
}

bool same_rect(const pc::display_rect& a, const pc::display_rect& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

pc::display_pointer arrow_at(int16_t x, int16_t y) {
  pc::display_pointer p{};
  for (int i = 0; i < 16; ++i) p.cursor_mask[i] = uint16_t(0x8000u >> i);
  p.visible = true;
  p.x = x;
  p.y = y;
  return p;
}

class display_core : public fresh_system {
 protected:
  void SetUp() override {
    fresh_system::SetUp();
    std::memset(pixels, 0, sizeof pixels);
    char why[64];
    ASSERT_TRUE(pc::display_open(&pixels[0][0], why, sizeof why));
    pc::headless_on_present(keep_changed, nullptr);
    pc::display_present_if_due();  // the whole screen, once
    last_changed.clear();
    pc::time_advance_to(100 * MS);
  }

  // Presents what is due now and returns the number of presents made.
  uint32_t presents_now() {
    const uint32_t before = pc::headless_present_count();
    pc::display_present_if_due();
    return pc::headless_present_count() - before;
  }
};

TEST_F(display_core, first_present_shows_the_whole_screen) {
  // Also when nothing changed since the last present before the close.
  pc::display_close();
  char why[64];
  ASSERT_TRUE(pc::display_open(&pixels[0][0], why, sizeof why));
  EXPECT_EQ(pc::display_present_due_ns(), 0u);
  EXPECT_EQ(presents_now(), 1u);
  ASSERT_EQ(last_changed.size(), 1u);
  EXPECT_TRUE(same_rect(last_changed[0], {0, 0, 639, 479}));
}

TEST_F(display_core, presents_at_most_once_per_refresh) {
  const uint32_t before = pc::headless_present_count();
  paint(1, 1, 2, 2, 3);
  pc::display_present_if_due();
  paint(5, 5, 6, 6, 3);
  pc::display_present_if_due();  // too soon after the last one
  EXPECT_EQ(pc::headless_present_count(), before + 1);
  EXPECT_EQ(pc::display_present_due_ns(), 100000000u + 1000000000u / 60);
  pc::time_advance_to(pc::display_present_due_ns());
  pc::display_present_if_due();
  EXPECT_EQ(pc::headless_present_count(), before + 2);
  EXPECT_EQ(pc::display_present_due_ns(), UINT64_MAX);
}

TEST_F(display_core, touching_rectangles_merge_and_far_ones_stay_apart) {
  paint(10, 10, 20, 20, 3);
  paint(21, 10, 30, 20, 3);
  paint(600, 400, 639, 479, 3);
  pc::display_mark(600, 400, 700, 500);  // clipped to the screen
  pc::display_present_if_due();
  ASSERT_EQ(last_changed.size(), 2u);
  EXPECT_EQ(last_changed[0].x0, 10);
  EXPECT_EQ(last_changed[0].x1, 30);
  EXPECT_EQ(last_changed[1].x1, 639);
  EXPECT_EQ(last_changed[1].y1, 479);
}

TEST_F(display_core, many_rectangles_collapse_into_their_bounds) {
  for (int i = 0; i < 40; ++i)
    paint(int16_t(i * 15), int16_t(i * 10), int16_t(i * 15 + 1), int16_t(i * 10 + 1), 3);
  pc::display_present_if_due();
  ASSERT_FALSE(last_changed.empty());
  EXPECT_LE(last_changed.size(), 16u);
  int covered = 0;
  for (int i = 0; i < 40; ++i)
    for (const pc::display_rect& r : last_changed)
      if (r.x0 <= i * 15 && i * 15 + 1 <= r.x1 && r.y0 <= i * 10 && i * 10 + 1 <= r.y1) {
        ++covered;
        break;
      }
  EXPECT_EQ(covered, 40);
}

TEST_F(display_core, moving_the_pointer_marks_its_old_and_new_place) {
  pc::display_pointer p = arrow_at(100, 100);
  pc::display_set_pointer(p);
  pc::display_present_if_due();
  pc::time_advance_to(200000000u);
  p.x = 300;
  pc::display_set_pointer(p);
  pc::display_present_if_due();
  ASSERT_EQ(last_changed.size(), 2u);
  EXPECT_EQ(last_changed[0].x0, 100);
  EXPECT_EQ(last_changed[1].x0, 300);
}

// What the next present must bring, after a first one that showed a pixel
// painted and the arrow at (100, 100).
struct look_case {
  const char* what;
  void (*change)();
  bool presented;
};

const look_case look_cases[] = {
    {"a mark of unchanged pixels", [] { pc::display_mark(300, 300, 340, 340); }, false},
    {"pixels changed and changed back",
     [] {
       paint(10, 10, 20, 20, 5);
       paint(10, 10, 20, 20, 0);
     },
     false},
    {"the pointer hidden and shown in place",
     [] {
       pc::display_pointer p = arrow_at(100, 100);
       p.visible = false;
       pc::display_set_pointer(p);
       pc::display_set_pointer(arrow_at(100, 100));
     },
     false},
    {"the pointer moved and moved back",
     [] {
       pc::display_set_pointer(arrow_at(200, 50));
       pc::display_set_pointer(arrow_at(100, 100));
     },
     false},
    {"the pointer hidden and shown by its visibility",
     [] {
       pc::display_set_pointer_visible(false);
       pc::display_set_pointer_visible(true);
     },
     false},
    {"a pixel changed", [] { paint(30, 40, 30, 40, 9); }, true},
    // A mark inside one kept since is taken into it and still compared.
    {"a pixel changed inside an earlier mark",
     [] {
       pc::display_mark(300, 300, 340, 340);
       paint(310, 310, 310, 310, 6);
     },
     true},
    {"the pointer hidden by its visibility", [] { pc::display_set_pointer_visible(false); }, true},
    {"the pointer hidden",
     [] {
       pc::display_pointer p = arrow_at(100, 100);
       p.visible = false;
       pc::display_set_pointer(p);
     },
     true},
    {"the pointer's shape in place",
     [] {
       pc::display_pointer p = arrow_at(100, 100);
       p.screen_mask[3] = 0x00FF;
       pc::display_set_pointer(p);
     },
     true},
    {"the pointer's hot spot",
     [] {
       pc::display_pointer p = arrow_at(100, 100);
       p.hot_x = 2;
       pc::display_set_pointer(p);
     },
     true},
    {"the whole screen marked, unchanged", [] { pc::display_mark(0, 0, 639, 479); }, false},
    // The colour registers change no index.
    {"the colour registers changed", [] { pc::display_mark_colours(); }, true},
};

TEST_F(display_core, only_a_different_look_is_presented_and_nothing_else_is_due) {
  for (const look_case& c : look_cases) {
    SCOPED_TRACE(c.what);
    pc::display_reset();
    pc::headless_reset();
    pc::headless_on_present(keep_changed, nullptr);
    std::memset(pixels, 0, sizeof pixels);
    char why[64];
    ASSERT_TRUE(pc::display_open(&pixels[0][0], why, sizeof why));
    paint(500, 400, 500, 400, 4);
    pc::display_set_pointer(arrow_at(100, 100));
    ASSERT_EQ(presents_now(), 1u);
    pc::time_advance_to(pc::time_now_ns() + 100 * MS);
    c.change();
    // Nothing to present is no reason to wake: the due time stays away.
    EXPECT_EQ(pc::display_present_due_ns() != UINT64_MAX, c.presented);
    EXPECT_EQ(presents_now(), c.presented ? 1u : 0u);
    EXPECT_EQ(pc::display_present_due_ns(), UINT64_MAX);
  }
}

TEST_F(display_core, a_change_is_presented_with_its_rectangle_beside_unchanged_marks) {
  pc::display_mark(300, 300, 340, 340);  // nothing changed there
  paint(50, 60, 52, 61, 7);
  pc::display_mark(50, 60, 55, 65);  // marks may be wider than the change
  EXPECT_EQ(presents_now(), 1u);
  ASSERT_EQ(last_changed.size(), 1u);
  EXPECT_TRUE(same_rect(last_changed[0], {50, 60, 55, 65}));
  EXPECT_EQ(last_screen[60 * pc::DISPLAY_WIDTH + 51], 7);
}

TEST_F(display_core, the_pointer_brings_the_place_it_was_shown_at) {
  pc::display_set_pointer(arrow_at(100, 100));
  EXPECT_EQ(presents_now(), 1u);
  pc::time_advance_to(200 * MS);
  // Places between two presents were never shown and need no repaint.
  pc::display_set_pointer(arrow_at(200, 200));
  pc::display_set_pointer(arrow_at(300, 100));
  EXPECT_EQ(presents_now(), 1u);
  ASSERT_EQ(last_changed.size(), 2u);
  EXPECT_TRUE(same_rect(last_changed[0], {100, 100, 115, 115}));
  EXPECT_TRUE(same_rect(last_changed[1], {300, 100, 315, 115}));
}

TEST_F(display_core, the_backend_is_handed_the_screen_as_presented) {
  paint(70, 70, 70, 70, 2);
  EXPECT_EQ(presents_now(), 1u);
  const uint8_t* shown = last_screen;
  // Too soon for the next present: a repaint from what the backend was
  // given must not show this yet.
  paint(70, 70, 70, 70, 6);
  paint(80, 80, 80, 80, 6);
  EXPECT_EQ(presents_now(), 0u);
  EXPECT_EQ(shown[70 * pc::DISPLAY_WIDTH + 70], 2);
  EXPECT_EQ(shown[80 * pc::DISPLAY_WIDTH + 80], 0);
  pc::time_advance_to(pc::display_present_due_ns());
  EXPECT_EQ(presents_now(), 1u);
  EXPECT_EQ(shown[70 * pc::DISPLAY_WIDTH + 70], 6);
  EXPECT_EQ(shown[80 * pc::DISPLAY_WIDTH + 80], 6);
}

}  // namespace
