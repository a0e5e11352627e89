// SPDX-License-Identifier: GPL-2.0-or-later
// The text panel run in-process on the lesson's start-up picture: drawing,
// the ways a panel ends, and the picture put back.
#include <vector>

#include <tarvelin/runtime.h>
#include "lesson_stage.h"

namespace {

// Scene 1's panel in the lesson window: device columns 174..436, rows 168..311.
constexpr float L = 10, T = 30, R = 55, B = -30;
constexpr int X0 = 174, Y0 = 168, X1 = 436, Y1 = 311;

const char* const NO_TEXT[] = {nullptr};
const char* const ONE_LINE[] = {"WWWW", nullptr};

// What the test callbacks saw; plain callbacks take no context.
struct callback_log {
  int calls;
  int16_t result_from;  // the call that returns -1; 0: never
  bool schedule_weiter_click;
  uint8_t top, left, right, bottom, face;  // colours seen on the first call
  int16_t buttons;
};
callback_log logged;

int16_t logging_callback() {
  ++logged.calls;
  if (logged.calls == 1) {
    logged.top = px(300, 169);
    logged.left = px(175, 240);
    logged.right = px(435, 240);
    logged.bottom = px(300, 310);
    logged.face = px(300, 240);
    logged.buttons = buttons_in_use();
    if (logged.schedule_weiter_click) {
      const screen_point w = weiter_centre();
      click_at(pc::time_now_ns() + 50 * MS, w.x, w.y);
    }
  }
  return logged.calls == logged.result_from ? -1 : 0;
}

class panel : public ::testing::Test {
 protected:
  void SetUp() override { logged = {}; }
  int16_t show(const char* const* texts = ONE_LINE, scene_callback cb = logging_callback) {
    return show_panel(L, T, R, B, texts, cb);
  }
};

TEST_F(panel, looks_lit_from_the_top_left) {
  for (int16_t mode : {0, 1}) {
    SCOPED_TRACE(mode ? "automatic" : "manual");
    stage_lesson(mode);
    logged = {};
    logged.result_from = 1;
    show();
    EXPECT_EQ(logged.top, 15);
    EXPECT_EQ(logged.left, 15);
    EXPECT_EQ(logged.right, 8);
    EXPECT_EQ(logged.bottom, 8);
    EXPECT_EQ(logged.face, 7);
    // "WEITER" only in manual mode, beside "EXIT".
    EXPECT_EQ(logged.buttons, mode ? 1 : 2);
  }
}

TEST_F(panel, text_rows_stand_below_the_inner_top_edge) {
  stage_lesson(1);
  logged.result_from = 1;
  // Catch the text while the panel is up: the callback ends the panel on
  // its first call, before the picture is put back.
  struct seen {
    int row_ink, above_ink;
  };
  static seen s;
  s = {};
  auto look = []() -> int16_t {
    // Row 0 stands on the line 20 pixels below the inner top edge (row 171)
    // and starts 9 pixels right of the inner left edge (column 177).
    s.row_ink = count_color(186, 184, 186 + 4 * 8 - 1, 191, 0);
    s.above_ink = count_color(178, 172, 432, 183, 0);
    return -1;
  };
  show(ONE_LINE, look);
  EXPECT_GT(s.row_ink, 20);
  EXPECT_EQ(s.above_ink, 0);
}

TEST_F(panel, enter_continues_at_once) {
  stage_lesson();
  pc::headless_post_key(13);
  EXPECT_EQ(show(), 0);
  EXPECT_EQ(logged.calls, 1);
  EXPECT_EQ(buttons_in_use(), 1);  // "WEITER" is gone again
}

TEST_F(panel, other_keys_are_read_and_dropped) {
  stage_lesson();
  const uint64_t t0 = pc::time_now_ns();
  pc::headless_at_key(t0 + 50 * MS, 27);
  pc::headless_at_key(t0 + 150 * MS, 'a');
  pc::headless_at_key(t0 + 350 * MS, 13);
  EXPECT_EQ(show(), 0);
  EXPECT_EQ(logged.calls, 4);
  EXPECT_FALSE(pc::rt_kbhit());
}

TEST_F(panel, weiter_click_continues) {
  stage_lesson();
  logged.schedule_weiter_click = true;
  EXPECT_EQ(show(), 0);
  EXPECT_EQ(buttons_in_use(), 1);
}

TEST_F(panel, exit_click_leaves_in_both_modes) {
  for (int16_t mode : {0, 1}) {
    SCOPED_TRACE(mode ? "automatic" : "manual");
    stage_lesson(mode);
    logged = {};
    click_at(pc::time_now_ns() + 150 * MS, EXIT_X, EXIT_Y);
    EXPECT_EQ(show(), -1);
  }
}

// An end asked for by the callback is judged from the last event taken:
// none yet, so manual mode leaves and automatic mode goes on.
TEST_F(panel, callback_end_is_judged_like_the_events) {
  const struct {
    int16_t mode;
    int16_t result;
  } cases[] = {{0, -1}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode ? "automatic" : "manual");
    stage_lesson(c.mode);
    logged = {};
    logged.result_from = 3;
    EXPECT_EQ(show(), c.result);
    EXPECT_EQ(logged.calls, 3);
  }
}

TEST_F(panel, automatic_mode_ends_at_the_first_check_after_20_seconds) {
  stage_lesson(1);
  pc::headless_post_key(13);  // not read in automatic mode
  const uint64_t t0 = pc::time_now_ns();
  EXPECT_EQ(show(), 0);
  const uint64_t elapsed = pc::time_now_ns() - t0;
  EXPECT_GE(elapsed, 20 * SECOND);
  EXPECT_LE(elapsed, 20 * SECOND + 101 * MS);
  // One callback and one check a pass of 100 ms: it stopped at the first
  // check that found the timer run out.
  EXPECT_EQ(uint64_t(logged.calls), (elapsed + 50 * MS) / (100 * MS));
  ASSERT_TRUE(pc::rt_kbhit());
  EXPECT_EQ(pc::rt_getch(), 13);
}

TEST_F(panel, without_text_and_callback_it_only_waits) {
  stage_lesson(1);
  static int ink_while_up;
  ink_while_up = -1;
  const uint64_t t0 = pc::time_now_ns();
  pc::headless_at(
      t0 + 50 * MS, [](void*) { ink_while_up = count_color(X0, Y0, X1, Y1, 0); }, nullptr);
  click_at(t0 + 2 * SECOND, EXIT_X, EXIT_Y);
  EXPECT_EQ(show(NO_TEXT, nullptr), -1);
  EXPECT_EQ(ink_while_up, 0);
  EXPECT_GE(pc::time_now_ns() - t0, 2 * SECOND);
}

TEST_F(panel, closing_puts_back_the_picture_under_it) {
  stage_lesson();
  // Something to restore in colours that differ in every bit.
  gcolor(5);
  gmove(0, 40);
  gdraw(70, -40);
  gcolor(10);
  gmove(20, -60);
  gdraw(40, 60);
  const std::vector<uint8_t> before = screen_copy();
  // The callback draws a line across the panel and beyond it.
  auto scribble = []() -> int16_t {
    gcolor(14);
    gmove(-10, -50);
    gdraw(80, 50);
    return 0;
  };
  pc::headless_at_key(pc::time_now_ns() + 250 * MS, 13);
  EXPECT_EQ(show(ONE_LINE, scribble), 0);
  EXPECT_TRUE(pixels_match(before, X0, Y0, X1, Y1));
  // Outside the rectangle the callback's line stays.
  EXPECT_EQ(px(_gdevx(-10), _gdevy(-50)), 14);
  EXPECT_EQ(px(_gdevx(80), _gdevy(50)), 14);
  // The caller's colour is given back, not the callback's.
  EXPECT_EQ(gcolor(0), 10);
}

}  // namespace
