// SPDX-License-Identifier: GPL-2.0-or-later
// The lesson's pace on the virtual clock: a pass of the panel's loop takes its
// pause plus its drawing in both modes, and waiting for the user takes large
// steps of time rather than many small ones.
#include <string>
#include <vector>

#include <tarvelin/runtime.h>
#include "display_internal.h"
#include "lesson_stage.h"
#include "pc_internal.h"

namespace {

// Scene 1's "WEITER": 70 to 5 pixels left of the inner face's right edge
// (column 433), 30 to 5 pixels above its bottom edge (row 308).
constexpr int WEITER_X0 = 363, WEITER_X1 = 428, WEITER_Y0 = 278, WEITER_Y1 = 303;

struct moment {
  const std::vector<uint8_t>* reference = nullptr;  // the screen to compare with; null none
  std::vector<uint8_t> screen;
  ::testing::AssertionResult outside_weiter = ::testing::AssertionSuccess();  // with reference
  int calls = 0;
  button_record weiter = {};  // manual mode only
};

int scene_calls;
int16_t counting_plane_waves() {
  ++scene_calls;
  return scene_plane_waves();
}

void take(void* context) {
  auto* m = static_cast<moment*>(context);
  m->screen = screen_copy();
  if (m->reference != nullptr)
    m->outside_weiter =
        pixels_match_outside(*m->reference, WEITER_X0, WEITER_Y0, WEITER_X1, WEITER_Y1);
  m->calls = scene_calls;
  if (button_data.count > 1) m->weiter = button_data.table[1];
}

// Scene 1's panel from the start-up picture, seen at 10 s of the run (and
// compared there with reference outside WEITER, if given).
moment scene_1_at_10s(int16_t mode, const std::vector<uint8_t>* reference = nullptr) {
  stage_lesson(mode);
  waves = {};
  scene_calls = 0;
  static moment m;
  m = {};
  m.reference = reference;
  pc::headless_at(10 * SECOND, take, &m);
  if (mode == 0) pc::headless_at_key(10 * SECOND + 50 * MS, 13);
  const lesson_scene& s = lesson_scenes[0];
  show_panel(s.left, s.top, s.right, s.bottom, s.texts, counting_plane_waves);
  return m;
}

TEST(pacing, manual_passes_take_the_pause_plus_drawing_as_automatic_ones_do) {
  const moment manual = scene_1_at_10s(0);
  const moment automatic_run = scene_1_at_10s(1, &manual.screen);
  EXPECT_EQ(automatic_run.calls, 100);
  EXPECT_EQ(manual.calls, automatic_run.calls);
  ASSERT_EQ(manual.weiter.left, WEITER_X0 + 2);  // the face inside its frame
  EXPECT_TRUE(automatic_run.outside_weiter) << "the automatic run at 10 s, against the manual one";
}

TEST(pacing, a_panel_without_animation_waits_in_steps_of_its_pause) {
  stage_lesson(0);
  const uint64_t t0 = pc::time_now_ns();
  const uint32_t waits_before = pc::headless_wait_count();
  pc::headless_at_key(t0 + 5 * SECOND, 13);
  const char* const no_text[] = {nullptr};
  EXPECT_EQ(show_panel(10, 30, 55, -30, no_text, nullptr), 0);
  const uint32_t waits = pc::headless_wait_count() - waits_before;
  // One a pass, the key's and the first present's: no small steps between.
  EXPECT_GE(waits, 50u);
  EXPECT_LE(waits, 53u);
}

uint32_t waits_at_12s;
void count_waits(void*) { waits_at_12s = pc::headless_wait_count(); }

TEST(pacing, the_final_wait_lets_time_pass_in_one_step) {
  reset_everything();
  automatic = 0;
  for (uint64_t s : {2, 4, 6, 8}) pc::headless_at_key(s * SECOND, 13);
  pc::headless_at(12 * SECOND, count_waits, nullptr);
  pc::headless_at_key(60 * SECOND, 27);
  lesson_prepare();
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  lesson_run();
  EXPECT_EQ(pc::time_now_ns() / MS, 60000u);
  EXPECT_EQ(buttons_in_use(), 1);  // the panels are gone: it was the final wait
  // To the screenshot-like action at 12 s, and from it to the key at 60 s.
  EXPECT_LE(pc::headless_wait_count() - waits_at_12s, 2u);
}

}  // namespace
