// SPDX-License-Identifier: GPL-2.0-or-later
// The model of the screen's text in the real lesson: what scene 1 holds,
// "WEITER" pressed, and scene 2 in its place. The lesson runs through
// lesson_main in a child process (it ends through exit); the checks run as
// scheduled actions and end the child with status 70 and the reason.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <tarvelin/runtime.h>
#include <tarvelin/screen_text.h>
#include "lesson_stage.h"

namespace {

using ::testing::AllOf;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Not;

// check_scene_2 prints this after its last check. The parent looks for it because exit status 0
// alone would also fit a lesson that ended before the checks ran.
constexpr char CHECKED[] = "model checked";

// The model as text for the failure messages, in entry order: a held WEITER shows as [WEITER]
// down, a text in quotes.
std::string listing() {
  std::string s;
  for (int i = 0; i < pc::screen_text_count(); ++i) {
    const pc::screen_text_item e = pc::screen_text_entry(i);
    s += (e.kind == pc::SCREEN_BUTTON ? "  [" : "  \"") + std::string(e.utf8) +
         (e.kind == pc::SCREEN_BUTTON ? (e.down ? "] down\n" : "]\n") : "\"\n");
  }
  return s;
}

// The first entry of the kind whose text starts with `start`, -1 none.
int find(pc::screen_text_kind kind, const std::string& start) {
  for (int i = 0; i < pc::screen_text_count(); ++i) {
    const pc::screen_text_item e = pc::screen_text_entry(i);
    // With position 0, rfind can match only at index 0, so this is a prefix test and the rest of
    // the text is not searched.
    if (e.kind == kind && std::string(e.utf8).rfind(start, 0) == 0) return i;
  }
  return -1;
}

void expect_present(pc::screen_text_kind kind, const std::string& start, bool present) {
  if ((find(kind, start) >= 0) != present)
    fail_child("\"" + start + "\" " + (present ? "missing" : "still there") + " in\n" + listing());
}

// Before means a lower index in the model. A missing text has index -1 and would count as before
// everything, so check_scene_1 first makes sure that both are present.
void expect_before(const std::string& first, pc::screen_text_kind kind, const std::string& then) {
  if (find(pc::SCREEN_TEXT, first) > find(kind, then))
    fail_child("\"" + first + "\" not read before \"" + then + "\" in\n" + listing());
}

const std::string TITLE_1 = "BEUGUNG AM SPALT", TITLE_2 = "PRINZIP VON HUYGHENS";
// The umlaut is given as its two UTF-8 bytes because find compares bytes. The escape ends at the
// l, which is no hex digit.
const std::string LINE_1 = "Monochromatisches Licht f\xC3\xA4llt";
const std::string CREDIT = "Beugung monochromatischen Lichts am Spalt";

void check_scene_1(void*) {
  expect_present(pc::SCREEN_TEXT, TITLE_1, true);
  expect_present(pc::SCREEN_TEXT, LINE_1, true);
  expect_present(pc::SCREEN_TEXT, CREDIT, true);
  expect_present(pc::SCREEN_BUTTON, "WEITER", true);
  expect_present(pc::SCREEN_BUTTON, "EXIT", true);
  expect_before(TITLE_1, pc::SCREEN_TEXT, LINE_1);
  expect_before(LINE_1, pc::SCREEN_BUTTON, "WEITER");
  const screen_point w = weiter_centre();
  // Only the press. The release waits for check_pressed 20 ms later, so that the held state can be
  // seen in between.
  pc::headless_post_mouse(w.x, w.y, 1);
}

void check_pressed(void*) {
  const int i = find(pc::SCREEN_BUTTON, "WEITER");
  // The index is tested first, so that -1 never reaches screen_text_entry.
  if (i < 0 || !pc::screen_text_entry(i).down) fail_child("WEITER not down in\n" + listing());
  const screen_point w = weiter_centre();
  pc::headless_post_mouse(w.x, w.y, 0);
}

void check_scene_2(void*) {
  expect_present(pc::SCREEN_TEXT, TITLE_2, true);
  expect_present(pc::SCREEN_TEXT, TITLE_1, false);
  expect_present(pc::SCREEN_TEXT, LINE_1, false);
  expect_present(pc::SCREEN_TEXT, CREDIT, false);
  // Both scenes have a WEITER, so it proves nothing about the change; the titles do that. Its
  // presence is needed before i is used below.
  expect_present(pc::SCREEN_BUTTON, "WEITER", true);
  const int i = find(pc::SCREEN_BUTTON, "WEITER");
  if (pc::screen_text_entry(i).down) fail_child("scene 2's WEITER is down");
  std::fprintf(stderr, "%s\n", CHECKED);
  // The click on EXIT lets the lesson end by itself with status 0, well before the 30 second
  // limit.
  click_at(pc::time_now_ns() + 10 * MS, EXIT_X, EXIT_Y);
}

void run_lesson() {
  reset_everything();
  // All actions are queued before lesson_main, which ends through exit and so leaves no later
  // chance. This one is reached only when the lesson has not ended by then.
  pc::headless_at(
      30 * SECOND, [](void*) { fail_child("still running"); }, nullptr);
  pc::headless_at(2 * SECOND, check_scene_1, nullptr);
  pc::headless_at(2 * SECOND + 20 * MS, check_pressed, nullptr);
  pc::headless_at(4 * SECOND, check_scene_2, nullptr);
  const char* argv[] = {"beugung", nullptr};
  pc::rt_exit(lesson_main(1, argv));
}

TEST(lesson_screen_text, scene_1_reads_its_panel_and_buttons_and_weiter_brings_scene_2s) {
  EXPECT_EXIT(run_lesson(), ExitedWithCode(0), AllOf(HasSubstr(CHECKED), Not(HasSubstr("failed"))));
}

}  // namespace
