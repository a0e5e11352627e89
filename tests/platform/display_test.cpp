// SPDX-License-Identifier: GPL-2.0-or-later
// The display core: changed rectangles, the present rate and the pointer.
#include <gtest/gtest.h>

#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/headless.h>
#include <tarvelin/time_source.h>
#include "display_internal.h"
#include "pc_internal.h"
#include "support/test_support.h"

namespace {

std::vector<pc::display_rect> last_changed;

void keep_changed(const uint8_t*, const pc::display_rect* changed, int count, uint64_t, void*) {
  last_changed.assign(changed, changed + count);
}

class display_core : public fresh_system {
 protected:
  void SetUp() override {
    fresh_system::SetUp();
    char why[64];
    ASSERT_TRUE(pc::display_open(pc::adapter_screen(), why, sizeof why));
    pc::headless_on_present(keep_changed, nullptr);
    pc::display_present_if_due();  // the whole screen, once
    last_changed.clear();
  }
};

TEST_F(display_core, first_present_shows_the_whole_screen) {
  pc::display_reset();
  char why[64];
  ASSERT_TRUE(pc::display_open(pc::adapter_screen(), why, sizeof why));
  pc::display_present_if_due();
  ASSERT_EQ(last_changed.size(), 1u);
  EXPECT_EQ(last_changed[0].x1, 639);
  EXPECT_EQ(last_changed[0].y1, 479);
}

TEST_F(display_core, presents_at_most_once_per_refresh) {
  const uint32_t before = pc::headless_present_count();
  pc::time_advance_to(100000000u);
  pc::display_mark(1, 1, 2, 2);
  pc::display_present_if_due();
  pc::display_mark(5, 5, 6, 6);
  pc::display_present_if_due();  // too soon after the last one
  EXPECT_EQ(pc::headless_present_count(), before + 1);
  EXPECT_EQ(pc::display_present_due_ns(), 100000000u + 1000000000u / 60);
  pc::time_advance_to(pc::display_present_due_ns());
  pc::display_present_if_due();
  EXPECT_EQ(pc::headless_present_count(), before + 2);
  EXPECT_EQ(pc::display_present_due_ns(), UINT64_MAX);
}

TEST_F(display_core, touching_rectangles_merge_and_far_ones_stay_apart) {
  pc::time_advance_to(100000000u);
  pc::display_mark(10, 10, 20, 20);
  pc::display_mark(21, 10, 30, 20);
  pc::display_mark(600, 400, 700, 500);  // clipped to the screen
  pc::display_present_if_due();
  ASSERT_EQ(last_changed.size(), 2u);
  EXPECT_EQ(last_changed[0].x0, 10);
  EXPECT_EQ(last_changed[0].x1, 30);
  EXPECT_EQ(last_changed[1].x1, 639);
  EXPECT_EQ(last_changed[1].y1, 479);
}

TEST_F(display_core, many_rectangles_collapse_into_their_bounds) {
  pc::time_advance_to(100000000u);
  for (int i = 0; i < 40; ++i)
    pc::display_mark(int16_t(i * 15), int16_t(i * 10), int16_t(i * 15 + 1), int16_t(i * 10 + 1));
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
  pc::time_advance_to(100000000u);
  pc::display_pointer p{};
  p.visible = true;
  p.x = 100;
  p.y = 100;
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

}  // namespace
