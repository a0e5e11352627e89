// SPDX-License-Identifier: GPL-2.0-or-later
// The wave scenes' steps, the zoom frame, and what every scene leaves alone,
// with the callbacks called in-process in the script's own windows.
#include <algorithm>
#include <string>
#include <vector>

#include "lesson_stage.h"

namespace {

void call(scene_callback callback, int times) {
  for (int i = 0; i < times; ++i) ASSERT_EQ(callback(), 0);
}

// Where the screen differs from a snapshot: how many pixels, and the
// rightmost and lowest of them.
struct change {
  int count = 0, max_x = -1, max_y = -1;
};
change changes_since(const std::vector<uint8_t>& before) {
  change c;
  for (int y = 0; y < pc::ADAPTER_SCREEN_HEIGHT; ++y)
    for (int x = 0; x < pc::ADAPTER_SCREEN_WIDTH; ++x)
      if (px(x, y) != before[y * pc::ADAPTER_SCREEN_WIDTH + x]) {
        ++c.count;
        c.max_x = std::max(c.max_x, x);
        c.max_y = std::max(c.max_y, y);
      }
  return c;
}

// The white columns on a row left of the barrier: the plane wave fronts.
std::vector<int> white_columns(int row) {
  std::vector<int> columns;
  for (int x = 0; x < 116; ++x)
    if (px(x, row) == 15) columns.push_back(x);
  return columns;
}

std::vector<int> front_columns() {
  std::vector<int> columns;
  for (float x : waves.front_x) columns.push_back(_gdevx(x));
  std::sort(columns.begin(), columns.end());
  return columns;
}

TEST(plane_waves, fronts_move_and_wrap) {
  stage_lesson();
  call(scene_plane_waves, 10);
  // The front from -6.5 has passed -2.0 and wrapped to -20.0.
  EXPECT_EQ(waves.front_x[0], -10.5f);
  EXPECT_EQ(waves.front_x[1], -6.0f);
  EXPECT_EQ(waves.front_x[2], -20.0f);
  EXPECT_EQ(waves.front_x[3], -15.0f);
  EXPECT_EQ(white_columns(240), front_columns());
  // As tall as the barrier: rows 48 to 431.
  const int column = _gdevx(waves.front_x[0]);
  EXPECT_EQ(px(column, 48), 15);
  EXPECT_EQ(px(column, 431), 15);
  EXPECT_EQ(px(column, 47), 7);
  EXPECT_EQ(px(column, 432), 7);

  call(scene_plane_waves, 27);
  const wave_state start;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(waves.front_x[k], start.front_x[k]) << "front " << k;
  EXPECT_EQ(white_columns(240), front_columns());
}

class huygens : public ::testing::Test {
 protected:
  void SetUp() override {
    stage_lesson();
    lesson_scenes[1].prepare();
  }
};

TEST_F(huygens, front_runs_up_to_the_slit_then_wavelets_grow) {
  // y = 0 is row 220; x = -0.1 is column 157, -0.2 column 153.
  call(scene_huygens, 39);
  EXPECT_EQ(px(157, 220), 15);
  EXPECT_EQ(px(156, 100), 15);  // thick
  EXPECT_EQ(px(153, 220), 7);   // the previous place erased
  EXPECT_EQ(waves.huygens_step, 39);

  call(scene_huygens, 1);
  EXPECT_TRUE(region_is(155, 0, 158, 439, 7)) << "the front is gone";
  EXPECT_EQ(px(160, 263), 15) << "radius 0 at (0, -4)\n" << crop(160, 263);
  EXPECT_EQ(waves.huygens_source, 0);

  call(scene_huygens, 10);
  EXPECT_EQ(px(160, 241), 15) << "radius 0 at (0, -2)\n" << crop(160, 241);
  EXPECT_EQ(waves.huygens_source, 1);

  // The last arc, radius 9 around (0, 4): at 0 degrees on column 447, row 176.
  call(scene_huygens, 38);
  EXPECT_EQ(px(447, 176), 7);
  call(scene_huygens, 1);
  EXPECT_EQ(px(447, 176), 15) << crop(447, 176);
  EXPECT_EQ(waves.huygens_source, 4);
  // Arcs stay below world y = 5 (row 165), away from the panel.
  EXPECT_EQ(count_color(0, 0, 639, 164, 15), 0);

  const std::vector<uint8_t> done = screen_copy();
  call(scene_huygens, 30);
  EXPECT_TRUE(pixels_match(done, 0, 0, 639, 479));
}

TEST(interference, draws_81_arcs_then_nothing) {
  stage_lesson();
  lesson_scenes[1].prepare();
  lesson_scenes[2].prepare();
  call(scene_interference, 80);
  const std::vector<uint8_t> before_last = screen_copy();
  call(scene_interference, 1);
  // Radius 123 around (0, -2.5) only grazes the top left of the screen.
  const change last = changes_since(before_last);
  EXPECT_GT(last.count, 0);
  EXPECT_LE(last.max_x, 325);
  EXPECT_EQ(waves.arc_count, 81);

  const std::vector<uint8_t> done = screen_copy();
  call(scene_interference, 10);
  EXPECT_TRUE(pixels_match(done, 0, 0, 639, 479));
  // Cut before the observation screen, which stays black.
  EXPECT_EQ(count_color(326, 0, 639, 439, 15), 0);
  EXPECT_TRUE(region_is(326, 0, 328, 439, 0));
  // The first arcs, radius 3 around (0, -2.5) and (0, 2.5): at 0 degrees
  // on column 16 + 9, rows 238 and 201.
  EXPECT_EQ(px(25, 238), 15) << crop(25, 238);
  EXPECT_EQ(px(25, 201), 15) << crop(25, 201);
}

// Each scene in the script's order: its callback, called well past the end
// of its animation, leaves its panel's rectangle and the bottom strip alone.
TEST(scenes, stay_off_their_panel_and_the_bottom_strip) {
  stage_lesson();
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE("scene " + std::to_string(s + 1));
    const lesson_scene& scene = lesson_scenes[s];
    if (scene.prepare != nullptr) scene.prepare();
    const std::vector<uint8_t> before = screen_copy();
    call(scene.callback, 120);
    EXPECT_TRUE(pixels_match(before, 0, 440, 639, 479));
    EXPECT_TRUE(
        pixels_match(before, _gdevx(scene.left) + gstate.vp_left, _gdevy(scene.top) + gstate.vp_top,
                     _gdevx(scene.right) + gstate.vp_left, _gdevy(scene.bottom) + gstate.vp_top));
    EXPECT_GT(changes_since(before).count, 0);
  }
}

struct zoom_seen {
  uint8_t start_frame, first_step;
};
zoom_seen zoom_mid;

TEST(zoom_frame, leaves_the_screen_as_it_was) {
  for (int16_t steps : {10, 3, 0}) {
    SCOPED_TRACE("steps " + std::to_string(steps));
    stage_lesson();
    gthick(0);
    const std::vector<uint8_t> before = screen_copy();
    zoom_mid = {99, 99};
    if (steps == 10)
      // During the second pause (63 to 119 ms): the start frame, left edge
      // at column 87, and the first step's, at column 78, XORed on grey.
      pc::headless_at(
          pc::time_now_ns() + 90 * MS,
          [](void*) {
            zoom_mid = {px(87, 240), px(78, 240)};
          },
          nullptr);
    const uint64_t t0 = pc::time_now_ns();
    zoom_frame(-5, 20, 15, -20, steps);
    EXPECT_TRUE(pixels_match(before, 0, 0, 639, 479));
    EXPECT_EQ(gstate.xor_mode, 0);
    EXPECT_NE(gstate.thick, 0);
    if (steps == 10) {
      EXPECT_EQ(zoom_mid.start_frame, 7 ^ 15);
      EXPECT_EQ(zoom_mid.first_step, 7 ^ 15);
      // Pauses of 63, 56, ..., 7, 0 ms.
      EXPECT_EQ(pc::time_now_ns() - t0, 315 * MS);
    }
  }
}

}  // namespace
