// SPDX-License-Identifier: GPL-2.0-or-later
// Whole lessons through lesson_main on the headless display and the virtual
// clock, each in a child process since the lesson ends through exit. Checks
// inside the child run as scheduled actions; a mismatch writes its reason to
// the standard error stream and ends the child with status 70.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <tarvelin/runtime.h>
#include "lesson_stage.h"

namespace {

using ::testing::AllOf;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr char RETURNED[] = "lesson_main returned";
constexpr char GRAPHICS_ENDED[] = "graphics ended";

enum class phase { scene_1, scene_2, scene_3, scene_4, final_wait };

// Which part of the lesson runs, told by the scenes' own state and by
// whether a panel's "WEITER" is up (manual mode).
phase current_phase() {
  const wave_state start;
  if (waves.intensity_s != start.intensity_s)
    return automatic == 0 && weiter_centre().x < 0 ? phase::final_wait : phase::scene_4;
  if (waves.arc_count > 0) return phase::scene_3;
  if (waves.huygens_step > 0) return phase::scene_2;
  return phase::scene_1;
}

// The bottom strip with "EXIT", as first seen; it must never change.
std::vector<uint8_t> strip;

void check_common() {
  if (strip.empty()) strip = screen_copy();
  if (const ::testing::AssertionResult same = pixels_match(strip, 0, 440, 639, 479); !same)
    fail_child(std::string("the bottom strip changed: ") + same.message());
  const int16_t expected = automatic == 0 && current_phase() != phase::final_wait ? 2 : 1;
  if (buttons_in_use() != expected)
    fail_child("buttons in use: " + std::to_string(buttons_in_use()) + ", expected " +
               std::to_string(expected));
}

void expect_phase(phase p) {
  check_common();
  if (current_phase() != p)
    fail_child("in phase " + std::to_string(int(current_phase()) + 1) + ", expected " +
               std::to_string(int(p) + 1));
  // The credit lines are on the screen during scene 1 only (columns 30 to
  // 150 are clear of the barrier in every window).
  const int credit_ink = count_color(30, 0, 150, 22, 0);
  if ((p == phase::scene_1) != (credit_ink > 0))
    fail_child("credit line ink " + std::to_string(credit_ink));
}

screen_point pressed_at;

// The plan of one child run: what to do when.
struct step {
  uint64_t t_ns;
  enum { common, check, enter, esc, other_key, weiter, exit_click, too_late } what;
  phase p;
};

void perform(void* context) {
  const step& s = *static_cast<const step*>(context);
  switch (s.what) {
    case step::common:
      check_common();
      break;
    case step::check:
      expect_phase(s.p);
      break;
    case step::weiter:
      expect_phase(s.p);
      pressed_at = weiter_centre();
      if (pressed_at.x < 0) fail_child("no WEITER to press");
      pc::headless_post_mouse(pressed_at.x, pressed_at.y, 1);
      break;
    case step::too_late:
      fail_child("still running after the click on EXIT");
    default:
      break;
  }
}

void release_weiter(void*) { pc::headless_post_mouse(pressed_at.x, pressed_at.y, 0); }

void report_graphics() {
  if (!pc::adapter_graphics_on()) std::fprintf(stderr, "%s\n", GRAPHICS_ENDED);
}

// The child: schedules the plan, runs lesson_main, reports its return.
void run_lesson(const char* mode_argument, const std::vector<step>& plan,
                uint64_t expected_end_ns = 0) {
  reset_everything();
  // A lesson that does not end by itself must not hang the test.
  pc::headless_at(
      100 * SECOND, [](void*) { fail_child("still running"); }, nullptr);
  static std::vector<step> steps;
  steps = plan;
  for (const step& s : steps) {
    switch (s.what) {
      case step::enter:
        pc::headless_at_key(s.t_ns, 13);
        break;
      case step::esc:
        pc::headless_at_key(s.t_ns, 27);
        break;
      case step::other_key:
        pc::headless_at_key(s.t_ns, 'x');
        break;
      case step::exit_click:
        click_at(s.t_ns, EXIT_X, EXIT_Y);
        break;
      case step::weiter:
        pc::headless_at(s.t_ns, perform, const_cast<step*>(&s));
        pc::headless_at(s.t_ns + 30 * MS, release_weiter, nullptr);
        break;
      default:
        pc::headless_at(s.t_ns, perform, const_cast<step*>(&s));
    }
  }
  pc::rt_atexit(report_graphics);
  const char* argv[] = {"beugung", mode_argument, nullptr};
  const int status = lesson_main(mode_argument != nullptr ? 2 : 1, argv);
  if (expected_end_ns != 0 && pc::time_now_ns() < expected_end_ns)
    fail_child("ended early, expected at " + std::to_string(expected_end_ns / 1e9) + " s");
  std::fprintf(stderr, "%s\n", RETURNED);
  pc::rt_exit(status);
}

constexpr uint64_t S = SECOND;

TEST(lesson_run, manual_advances_on_weiter_and_ends_on_exit) {
  const std::vector<step> plan = {
      {2 * S, step::weiter, phase::scene_1},    {4 * S, step::weiter, phase::scene_2},
      {6 * S, step::weiter, phase::scene_3},    {8 * S, step::weiter, phase::scene_4},
      {10 * S, step::check, phase::final_wait}, {10 * S + 500 * MS, step::exit_click, {}},
  };
  // The final wait holds until the last input.
  EXPECT_EXIT(run_lesson(nullptr, plan, 10 * S + 500 * MS), ExitedWithCode(0),
              AllOf(HasSubstr(RETURNED), HasSubstr(GRAPHICS_ENDED), Not(HasSubstr("failed"))));
}

TEST(lesson_run, manual_advances_on_enter_ignores_esc_until_the_end) {
  const std::vector<step> plan = {
      {1 * S, step::esc, {}},
      {2 * S, step::check, phase::scene_1},
      {2 * S, step::enter, {}},
      {3 * S, step::esc, {}},
      {4 * S, step::check, phase::scene_2},
      {4 * S, step::enter, {}},
      {5 * S, step::esc, {}},
      {6 * S, step::check, phase::scene_3},
      {6 * S, step::enter, {}},
      {7 * S, step::esc, {}},
      {8 * S, step::check, phase::scene_4},
      {8 * S, step::enter, {}},
      {10 * S, step::check, phase::final_wait},
      {10 * S + 200 * MS, step::other_key, {}},
      {10 * S + 500 * MS, step::esc, {}},
  };
  // The final wait holds until the last input.
  EXPECT_EXIT(run_lesson(nullptr, plan, 10 * S + 500 * MS), ExitedWithCode(0),
              AllOf(HasSubstr(RETURNED), HasSubstr(GRAPHICS_ENDED), Not(HasSubstr("failed"))));
}

TEST(lesson_run, automatic_runs_to_the_end_without_weiter) {
  std::vector<step> plan;
  // Every half second, but not while the zoom frame crosses the strip.
  for (uint64_t t = 1 * S; t < 80 * S; t += 500 * MS)
    if (t < 19 * S || t > 21 * S) plan.push_back({t, step::common, {}});
  const phase phases[] = {phase::scene_1, phase::scene_2, phase::scene_3, phase::scene_4};
  for (int k = 0; k < 4; ++k) plan.push_back({(10 + 20 * uint64_t(k)) * S, step::check, phases[k]});
  // Four panels of 20 s each, and the zoom between the first two.
  EXPECT_EXIT(run_lesson("/a", plan, 80 * S + 315 * MS), ExitedWithCode(0),
              AllOf(HasSubstr(RETURNED), HasSubstr(GRAPHICS_ENDED), Not(HasSubstr("failed"))));
}

TEST(lesson_run, exit_during_each_scene_ends_at_once) {
  const phase phases[] = {phase::scene_1, phase::scene_2, phase::scene_3, phase::scene_4};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("scene " + std::to_string(k + 1));
    // Enter every 2 s moves on; the click comes in the middle of scene k.
    std::vector<step> plan;
    for (int e = 1; e <= 4; ++e) plan.push_back({2 * uint64_t(e) * S, step::enter, {}});
    const uint64_t click = (2 * uint64_t(k) + 1) * S;
    plan.push_back({click - 100 * MS, step::check, phases[k]});
    plan.push_back({click, step::exit_click, {}});
    plan.push_back({click + 900 * MS, step::too_late, {}});
    EXPECT_EXIT(
        run_lesson(nullptr, plan), ExitedWithCode(0),
        AllOf(HasSubstr(GRAPHICS_ENDED), Not(HasSubstr(RETURNED)), Not(HasSubstr("failed"))));
  }
  // "EXIT" also ends an automatic lesson early.
  const std::vector<step> plan = {{30 * S, step::check, phase::scene_2},
                                  {30 * S + 100 * MS, step::exit_click, {}},
                                  {31 * S, step::too_late, {}}};
  EXPECT_EXIT(run_lesson("/a", plan), ExitedWithCode(0),
              AllOf(HasSubstr(GRAPHICS_ENDED), Not(HasSubstr(RETURNED)), Not(HasSubstr("failed"))));
}

}  // namespace
