// SPDX-License-Identifier: GPL-2.0-or-later
// Mouse events turned into button events: the order of the queue, the look
// and the pointer along the way, the pointer shapes, the queue's overflow and
// the callbacks' withdrawal.
#include <cstring>
#include <ostream>
#include <string>

#include "interaction/button_fixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Pair;

namespace {

// Button A: rectangle (100, 50)-(164, 74), face (102, 52)-(161, 71).
// Button B: rectangle (200, 50)-(264, 74).
constexpr int A_X = 120, A_Y = 60, B_X = 220, B_Y = 60, OUT_X = 300, OUT_Y = 300;
constexpr uint8_t LEFT = 1, RIGHT = 2;

struct step {
  int x, y;
  uint8_t held;
};

struct sequence_case {
  const char* name;
  std::vector<step> steps;
  std::vector<queued> expected;  // handle 1 is A, 2 is B
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const sequence_case& c, std::ostream* out) { *out << c.name; }

class button_sequences : public buttons_on, public ::testing::WithParamInterface<sequence_case> {};

TEST_P(button_sequences, queue_in_order) {
  // The tables name A and B by the handles 1 and 2, so any other numbering has to stop the test
  // here. Moving outside and draining then discards whatever was queued before the first step.
  ASSERT_EQ(define_button(100, 50, 164, 74), 1);
  ASSERT_EQ(define_button(200, 50, 264, 74), 2);
  mouse_at(OUT_X, OUT_Y);
  drain_queue();
  for (const step& s : GetParam().steps) mouse_at(s.x, s.y, s.held);
  EXPECT_THAT(drain_queue(), ElementsAreArray(GetParam().expected));
}

// After a press the pointer sits one pixel further right and down (depth 1).
INSTANTIATE_TEST_SUITE_P(
    table, button_sequences,
    ::testing::Values(
        sequence_case{"click",
                      {{A_X, A_Y, 0}, {A_X, A_Y, LEFT}, {A_X + 1, A_Y + 1, 0}},
                      {{1, BUTTON_EV_ENTER},
                       {1, BUTTON_EV_PRESS_LEFT},
                       {1, BUTTON_EV_DOWN},
                       {1, BUTTON_EV_RELEASE_LEFT},
                       {1, BUTTON_EV_UP},
                       {1, BUTTON_EV_CLICK_LEFT}}},
        sequence_case{"drag_off_release_outside",
                      {{A_X, A_Y, 0}, {A_X, A_Y, LEFT}, {OUT_X, OUT_Y, LEFT}, {OUT_X, OUT_Y, 0}},
                      {{1, BUTTON_EV_ENTER},
                       {1, BUTTON_EV_PRESS_LEFT},
                       {1, BUTTON_EV_DOWN},
                       {1, BUTTON_EV_LEAVE},
                       {1, BUTTON_EV_UP},
                       {0, BUTTON_EV_RELEASE_LEFT}}},
        sequence_case{"drag_off_and_back",
                      {{A_X, A_Y, 0},
                       {A_X, A_Y, LEFT},
                       {OUT_X, OUT_Y, LEFT},
                       {A_X, A_Y, LEFT},
                       {A_X + 1, A_Y + 1, 0}},
                      {{1, BUTTON_EV_ENTER},
                       {1, BUTTON_EV_PRESS_LEFT},
                       {1, BUTTON_EV_DOWN},
                       {1, BUTTON_EV_LEAVE},
                       {1, BUTTON_EV_UP},
                       {1, BUTTON_EV_ENTER},
                       {1, BUTTON_EV_DOWN},
                       {1, BUTTON_EV_RELEASE_LEFT},
                       {1, BUTTON_EV_UP},
                       {1, BUTTON_EV_CLICK_LEFT}}},
        // Back over the dragged-off button with no mouse button held: down again.
        sequence_case{
            "back_after_release_over_another",
            {{A_X, A_Y, 0}, {A_X, A_Y, LEFT}, {B_X, B_Y, LEFT}, {B_X, B_Y, 0}, {A_X, A_Y, 0}},
            {{1, BUTTON_EV_ENTER},
             {1, BUTTON_EV_PRESS_LEFT},
             {1, BUTTON_EV_DOWN},
             {1, BUTTON_EV_LEAVE},
             {1, BUTTON_EV_UP},
             {2, BUTTON_EV_ENTER},
             {2, BUTTON_EV_RELEASE_LEFT},
             {2, BUTTON_EV_LEAVE},
             {1, BUTTON_EV_ENTER},
             {1, BUTTON_EV_DOWN}}},
        sequence_case{"right_button_on_left_only",
                      {{A_X, A_Y, 0}, {A_X, A_Y, RIGHT}, {A_X, A_Y, 0}, {OUT_X, OUT_Y, 0}},
                      {{1, BUTTON_EV_ENTER}, {1, BUTTON_EV_LEAVE}}},
        sequence_case{
            "release_outside_without_armed_button", {{OUT_X, OUT_Y, LEFT}, {OUT_X, OUT_Y, 0}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// What a callback sees at each event of a click: the face's top-left pixel
// (black only in the down look) and the pointer.
struct seen {
  // The values are taken inside the callback, so they show the screen and the pointer at the
  // moment of the event and not at the end of the mouse step.
  int16_t code;
  uint8_t corner;
  std::pair<int, int> pointer;
  bool operator==(const seen&) const = default;
};
// The callback's arguments offer no place for a test's own data, so its records go through this
// global, which the test clears before it defines the button.
std::vector<seen> seen_events;

// Returning 1 leaves the event in the queue, while 0 would withdraw it.
int16_t record_look(int16_t, int16_t code) {
  seen_events.push_back({code, px(102, 52), pointer_position()});
  return 1;
}

TEST_F(buttons_on, click_draws_down_and_up_and_moves_the_pointer_with_the_face) {
  seen_events.clear();
  const int16_t h = define_button(100, 50, 164, 74, 1, 0, 0, record_look);
  mouse_at(OUT_X, OUT_Y);
  mouse_at(A_X, A_Y);
  mouse_at(A_X, A_Y, LEFT);
  EXPECT_EQ(pointer_position(), std::make_pair(A_X + 1, A_Y + 1));
  mouse_at(A_X + 1, A_Y + 1, 0);
  EXPECT_EQ(pointer_position(), std::make_pair(A_X, A_Y));

  const std::pair<int, int> in{A_X, A_Y}, moved{A_X + 1, A_Y + 1};
  // PRESS_LEFT and RELEASE_LEFT are sent before the picture changes, DOWN and UP after it.
  // PRESS_LEFT still sees the raised face and the pointer at (120, 60), DOWN and RELEASE_LEFT see
  // the black corner and (121, 61), UP and CLICK_LEFT see everything back. DEFINE reaches the
  // callback, but the drained queue below starts with ENTER.
  EXPECT_THAT(seen_events,
              ElementsAre(seen{BUTTON_EV_DEFINE, FACE, {319, 239}}, seen{BUTTON_EV_ENTER, FACE, in},
                          seen{BUTTON_EV_PRESS_LEFT, FACE, in}, seen{BUTTON_EV_DOWN, 0, moved},
                          seen{BUTTON_EV_RELEASE_LEFT, 0, moved}, seen{BUTTON_EV_UP, FACE, in},
                          seen{BUTTON_EV_CLICK_LEFT, FACE, in}));
  EXPECT_THAT(drain_queue(), ElementsAre(Pair(h, BUTTON_EV_ENTER), Pair(h, BUTTON_EV_PRESS_LEFT),
                                         Pair(h, BUTTON_EV_DOWN), Pair(h, BUTTON_EV_RELEASE_LEFT),
                                         Pair(h, BUTTON_EV_UP), Pair(h, BUTTON_EV_CLICK_LEFT)));
}

TEST_F(buttons_on, held_mouse_button_defers_the_pointer_shape_until_its_release) {
  define_button(100, 50, 164, 74);
  // The mouse button goes down outside, so dragging onto A enters it without pressing it. The new
  // shape waits for the release, and as the press did not begin on A, that release brings no DOWN,
  // UP or CLICK_LEFT.
  mouse_at(OUT_X, OUT_Y, LEFT);
  const pointer_shape* before = mouse_getshape();
  mouse_at(A_X, A_Y, LEFT);
  EXPECT_EQ(mouse_getshape(), before);
  EXPECT_TRUE(button_data.table[0].status & BUTTON_POINTER_DEFERRED);
  mouse_at(A_X, A_Y, 0);
  EXPECT_EQ(mouse_getshape(), &mouse_predefined_shapes[6]);
  EXPECT_FALSE(button_data.table[0].status & BUTTON_POINTER_DEFERRED);
  EXPECT_THAT(drain_queue(),
              ElementsAre(Pair(1, BUTTON_EV_ENTER), Pair(1, BUTTON_EV_RELEASE_LEFT)));
}

constexpr pointer_shape own_shape = {{0}, {0xFFFF}, 3, 4};

TEST_F(buttons_on, pointer_selector_switches_the_shape_and_leaving_restores_the_old_one) {
  const struct {
    // A selector is either a small number that picks an entry of mouse_predefined_shapes or the
    // address of a shape of the caller's own. That address is used as it is, so the shape must
    // stay alive while it is shown.
    button_pointer selector;
    const pointer_shape* shape;
  } cases[] = {{6, &mouse_predefined_shapes[6]},
               {2, &mouse_predefined_shapes[2]},
               {reinterpret_cast<button_pointer>(&own_shape), &own_shape}};
  mouse_setshape(&mouse_predefined_shapes[3]);
  for (const auto& c : cases) {
    const int16_t h = define_button(100, 50, 164, 74, 1, 0, 0, nullptr, c.selector);
    mouse_at(A_X, A_Y);
    EXPECT_EQ(mouse_getshape(), c.shape) << c.selector;
    mouse_at(OUT_X, OUT_Y);
    EXPECT_EQ(mouse_getshape(), &mouse_predefined_shapes[3]) << c.selector;
    button_remove(h, 0);
  }
}

TEST_F(buttons_on, null_pointer_selector_leaves_the_shape_alone) {
  // Selector 0 means no change of shape and does not pick entry 0. No old shape is saved either.
  define_button(100, 50, 164, 74, 1, 0, 0, nullptr, 0);
  const pointer_shape* before = mouse_getshape();
  mouse_at(A_X, A_Y);
  EXPECT_EQ(mouse_getshape(), before);
  EXPECT_EQ(button_data.saved_shape, nullptr);
}

TEST_F(buttons_on, removing_the_hot_button_restores_the_pointer) {
  const int16_t h = define_button(100, 50, 164, 74);
  mouse_setshape(&mouse_predefined_shapes[3]);
  mouse_at(A_X, A_Y);
  button_remove(h, 0);
  // hot is a table index counted from 0, with -1 for no button. The pointer has not moved away, so
  // the removal itself has to reset it and bring back the old shape.
  EXPECT_EQ(button_data.hot, -1);
  EXPECT_EQ(mouse_getshape(), &mouse_predefined_shapes[3]);
}

TEST_F(buttons_on, full_queue_turns_its_newest_entry_into_the_overflow_marker) {
  // button_post takes the table index, while the queue hands out the handle, which is one higher.
  // Of 50 events 49 entries remain: codes 1 to 48 and the marker with handle -1. Codes 49 and 50
  // are lost.
  for (int16_t code = 1; code <= 50; ++code) button_post(0, code, nullptr);
  std::vector<queued> expected;
  for (int16_t code = 1; code <= 48; ++code) expected.emplace_back(1, code);
  expected.emplace_back(-1, BUTTON_EV_OVERFLOW);
  EXPECT_THAT(drain_queue(), ElementsAreArray(expected));
  // Starting from 99 shows that an empty queue also writes 0 into code, besides returning 0.
  int16_t code = 99;
  EXPECT_EQ(button_event(&code), 0);
  EXPECT_EQ(code, 0);
}

TEST_F(buttons_on, queue_wraps_around_its_end) {
  // Each round stays below the 49 entries the queue can hold, but three rounds post 90 in all, so
  // the positions have to wrap. Index 2 comes out as handle 3 although no button was defined for
  // it here.
  for (int round = 0; round < 3; ++round) {
    for (int16_t code = 1; code <= 30; ++code) button_post(2, code, nullptr);
    const std::vector<queued> events = drain_queue();
    ASSERT_EQ(events.size(), 30u);
    EXPECT_EQ(events.front(), queued(3, 1));
    EXPECT_EQ(events.back(), queued(3, 30));
  }
}

std::vector<int16_t> withdrawn_codes;
int16_t withdraw_all(int16_t, int16_t code) {
  withdrawn_codes.push_back(code);
  return 0;
}

TEST_F(buttons_on, callback_returning_zero_keeps_the_queue_empty) {
  withdrawn_codes.clear();
  define_button(100, 50, 164, 74, 1, 0, 0, withdraw_all);
  for (int round = 0; round < 30; ++round) {  // more events than the queue holds
    mouse_at(A_X, A_Y);
    mouse_at(A_X, A_Y, LEFT);
    mouse_at(A_X + 1, A_Y + 1, 0);
    mouse_at(OUT_X, OUT_Y);
  }
  EXPECT_THAT(drain_queue(), ElementsAre());
  // One DEFINE and seven events in each of 30 rounds make 211 calls. If withdrawn events kept
  // their places, they would fill the queue and leave an overflow marker.
  EXPECT_EQ(withdrawn_codes.size(), 1u + 30u * 7u);
  EXPECT_THAT(
      std::vector<int16_t>(withdrawn_codes.begin(), withdrawn_codes.begin() + 8),
      ElementsAre(BUTTON_EV_DEFINE, BUTTON_EV_ENTER, BUTTON_EV_PRESS_LEFT, BUTTON_EV_DOWN,
                  BUTTON_EV_RELEASE_LEFT, BUTTON_EV_UP, BUTTON_EV_CLICK_LEFT, BUTTON_EV_LEAVE));
}

// A callback that posts an event of its own before withdrawing its event:
// the withdrawn entry stays in place as (-1, 0).
int16_t post_then_withdraw(int16_t, int16_t code) {
  // The new event lands behind ENTER, which is then no longer the newest entry when 0 is returned
  // and cannot simply be taken off the end. Index -1 becomes handle 0, hence the pair (0, 77).
  if (code == BUTTON_EV_ENTER) button_post(-1, 77, nullptr);
  return code == BUTTON_EV_ENTER ? 0 : 1;
}

TEST_F(buttons_on, withdrawal_behind_a_newer_event_leaves_a_marker) {
  define_button(100, 50, 164, 74, 1, 0, 0, post_then_withdraw);
  mouse_at(A_X, A_Y);
  EXPECT_THAT(drain_queue(), ElementsAre(Pair(-1, 0), Pair(0, 77)));
}

TEST_F(buttons_on, defining_under_the_pointer_and_moving_the_pointer_track_the_hot_button) {
  // The pointer arrives before the button is defined, so the first ENTER comes from the definition
  // and not from a mouse movement.
  mouse_screengoto(A_X, A_Y);
  const int16_t h = define_button(100, 50, 164, 74);
  EXPECT_EQ(button_data.hot, 0);
  EXPECT_EQ(mouse_getshape(), &mouse_predefined_shapes[6]);
  mouse_goto(float(OUT_X), float(OUT_Y));
  EXPECT_EQ(button_data.hot, -1);
  mouse_goto(float(A_X), float(A_Y));
  EXPECT_THAT(drain_queue(), ElementsAre(Pair(h, BUTTON_EV_ENTER), Pair(h, BUTTON_EV_LEAVE),
                                         Pair(h, BUTTON_EV_ENTER)));
}

TEST_F(buttons_on, disabled_button_hides_the_one_behind_it_from_events_but_not_from_tracking) {
  define_button(100, 50, 164, 74);
  define_button(90, 40, 174, 84);
  button_data.table[0].status |= BUTTON_DISABLED;
  // A, at index 0, is found first and is disabled, so this mouse event stops there and B gets
  // nothing, although B contains the point too. The later mouse_goto to the same point passes over
  // A and makes B, index 1, hot, which gives the single ENTER.
  mouse_at(A_X, A_Y);
  EXPECT_EQ(button_data.hot, -1);
  mouse_at(OUT_X, OUT_Y);
  mouse_goto(float(A_X), float(A_Y));
  EXPECT_EQ(button_data.hot, 1);
  EXPECT_THAT(drain_queue(), ElementsAre(Pair(2, BUTTON_EV_ENTER)));
}

TEST_F(buttons_on, event_before_init_is_fatal) {
  // With the flag cleared the buttons count as not started. The call ends its process, so
  // EXPECT_EXIT runs it in a child and the test itself goes on.
  gstate.flags &= int16_t(~GFLAG_BUTTONS);
  int16_t code;
  EXPECT_EXIT(button_event(&code), ::testing::ExitedWithCode(255),
              ::testing::Eq(std::string(BUTTON_MESSAGE_NOT_ACTIVE)));
}

TEST_F(buttons_on, overwritten_stack_guard_is_reported_and_events_go_on) {
  define_button(100, 50, 164, 74);
  // The guard word fills the first two bytes of the stack area. Zeroing it imitates an overflow,
  // which is reported while the ENTER event still arrives.
  std::memset(button_data.stack, 0, 2);
  ::testing::internal::CaptureStderr();
  mouse_at(A_X, A_Y);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "\r\n\nTARVELIN: button stack overflow - increase stack_size in button_init()!\r\n\n");
  EXPECT_THAT(drain_queue(), ElementsAre(Pair(1, BUTTON_EV_ENTER)));
}

TEST_F(buttons_on, guard_words_hold_after_a_busy_run) {
  // Depth 2 with two different masks makes the face both move and change colour, so the repeated
  // presses and drags work the scratch buffer as well as the stack.
  define_button(100, 50, 164, 74, 2, 7, 3);
  for (int round = 0; round < 20; ++round) {
    mouse_at(A_X, A_Y, LEFT);
    mouse_at(OUT_X, OUT_Y, LEFT);
    mouse_at(A_X, A_Y, 0);
  }
  uint16_t stack_guard, buffer_guard;
  std::memcpy(&stack_guard, button_data.stack, 2);
  std::memcpy(&buffer_guard, button_data.buffer + button_data.buffer_size, 2);
  EXPECT_EQ(stack_guard, BUTTON_GUARD_WORD);
  EXPECT_EQ(buffer_guard, BUTTON_GUARD_WORD);
}

}  // namespace
