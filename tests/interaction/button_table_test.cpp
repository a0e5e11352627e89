// SPDX-License-Identifier: GPL-2.0-or-later
// The button table: starting the machinery, slots and handles, the
// coordinates given and read back, image faces, misuse, and the write-mode
// stack.
#include <cstring>
#include <functional>
#include <string>

#include <tarvelin/adapter.h>
#include "interaction/button_fixture.h"

namespace {

// Exercises the button table from the caller's side and then looks straight into button_data to
// see what each call left there. A handle is the slot index plus one, so the tests move between
// the two with h - 1. Misuse is checked with EXPECT_EXIT, which runs its statement in a child
// process: the fatal call ends that child, and the test carries on with its own table unchanged.
// The first group covers the order of start-up calls and therefore builds its state step by step,
// while the later ones begin from the fixture's full start.
constexpr int X1 = 100, Y1 = 50, X2 = 164, Y2 = 74;

// The matchers compare these with the whole of what the dying process wrote to stderr, so line
// ends count and any extra output fails the test.
const std::string NOT_ACTIVE = BUTTON_MESSAGE_NOT_ACTIVE;
const std::string INVALID_HANDLE = "\r\n\nTARVELIN: invalid button handle\r\n\n";
const std::string INVALID_COORDS = "\r\n\nTARVELIN: invalid button coordinates\r\n\n";

// Graphics and mouse as the lesson starts them, without button_init.
void start_mouse() {
  start_graphics();
  gviewport(0, 0, 639, 479);
  gwindow(0, 639, 479, 0);
  mouse_init();
}

// Graphics are tested for before the mouse: with neither started the ginit message comes, and once
// graphics run the same call gets as far as the missing driver.
TEST(button_init_order, needs_ginit_and_the_mouse) {
  reset_everything();
  EXPECT_EXIT(
      button_init(10, 1024, 100), ::testing::ExitedWithCode(255),
      ::testing::Eq(std::string("\r\n\nTARVELIN: use ginit() to initialize TARVELIN\r\n\n")));
  start_graphics();
  EXPECT_EXIT(button_init(10, 1024, 100), ::testing::ExitedWithCode(255),
              ::testing::Eq(std::string(MOUSE_MESSAGE_NO_DRIVER)));
}

TEST(button_init_order, calls_before_button_init_are_fatal) {
  start_mouse();
  float x, y;
  int16_t code;
  // Each call is wrapped in a lambda so that it runs only inside its own EXPECT_EXIT child;
  // building the table calls nothing. The handle 1 names no button, yet the message must be the
  // one about the missing start.
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"define", [] { define_button(X1, Y1, X2, Y2); }},
      {"label", [] { button_label(1, 7, "EXIT", 0, 0); }},
      {"remove", [] { button_remove(1, 0); }},
      {"coords", [&] { button_coords(1, &x, &y, &x, &y); }},
      {"invert", [] { button_invert(1, 7, 0); }},
      {"event", [&] { button_event(&code); }},
  };
  for (const auto& [name, call] : calls)
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(255), ::testing::Eq(NOT_ACTIVE)) << name;
}

TEST(button_init_order, bufsize_works_before_button_init_and_rejects_what_define_rejects) {
  start_mouse();
  // The room asked for exceeds the rectangle by 9 pixels across and 2 down: 100 to 173 is 74
  // pixels, 50 to 76 is 27 rows.
  EXPECT_EQ(button_bufsize(float(X1), float(Y1), float(X2), float(Y2)),
            pc::imagesize(X1, Y1, X2 + 9, Y2 + 2));
  // The 4-plane layout: 74 pixels make 10 bytes a plane, 27 rows.
  EXPECT_GE(button_bufsize(float(X1), float(Y1), float(X2), float(Y2)), 4 + 27 * 4 * 10);
  EXPECT_EXIT(button_bufsize(float(X2), float(Y1), float(X1), float(Y2)),
              ::testing::ExitedWithCode(255), ::testing::Eq(INVALID_COORDS));
}

TEST(button_init_order, init_allocates_the_blocks_with_their_guard_words_and_installs_itself) {
  start_mouse();
  // Odd sizes on purpose: the stack's 1023 comes out as the even 1022, while the buffer keeps its
  // 101 bytes. The guard words lie at opposite ends, in the first two bytes of the stack but just
  // past the last byte of the buffer.
  button_init(3, 1023, 101);
  EXPECT_TRUE(gstate.flags & GFLAG_BUTTONS);
  EXPECT_EQ(button_data.count, 3);
  EXPECT_EQ(button_data.stack_size, 1022);
  EXPECT_EQ(std::memcmp(button_data.stack, "**", 2), 0);
  EXPECT_EQ(button_data.buffer_size, 101);
  EXPECT_EQ(std::memcmp(button_data.buffer + 101, "**", 2), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(button_data.table[i].status, 0);
  EXPECT_EQ(mouse_handler.slots[1].routine, button_mouse_event);
  EXPECT_EQ(mouse_handler.slots[1].mask, MOUSE_EV_ALL);
  EXPECT_EQ(mouse_data.pointer_moved_hook, button_track_pointer);
}

TEST_F(buttons_on, second_init_allocates_nothing_and_keeps_the_buttons) {
  const int16_t h = define_button(X1, Y1, X2, Y2);
  // A copy of the whole structure, so the comparisons below are of block addresses: equal pointers
  // mean that no block was replaced.
  const button_machinery before = button_data;
  // Empties the slot first; otherwise the last expectation would hold even if the second init
  // installed nothing.
  mouse_defevent(1, 0, nullptr);
  button_init(3, 10, 10);
  EXPECT_EQ(button_data.table, before.table);
  EXPECT_EQ(button_data.stack, before.stack);
  EXPECT_EQ(button_data.buffer, before.buffer);
  EXPECT_EQ(button_data.count, 10);
  EXPECT_EQ(button_data.buffer_size, before.buffer_size);
  EXPECT_TRUE(button_data.table[h - 1].status & BUTTON_IN_USE);
  EXPECT_EQ(mouse_handler.slots[1].routine, button_mouse_event) << "the event routine again";
}

// After gend and a new start, the hot and the armed button of the first
// start are indexes past a smaller table; the pointer's next move read and
// wrote through them.
TEST(button_init_order, a_new_start_with_fewer_buttons_forgets_the_hot_and_armed_ones) {
  start_buttons(10);
  for (int i = 0; i < 6; ++i) define_button(X1, Y1 + 40 * i, X2, Y2 + 40 * i);
  mouse_at(X1 + 10, Y1 + 40 * 4 + 10);
  mouse_at(X1 + 10, Y1 + 40 * 4 + 10, 1);  // down on the fifth
  mouse_at(X1 + 10, Y1 + 40 * 5 + 10, 1);  // held onto the sixth: the fifth is armed
  // Both are zero-based indexes, so 5 is the sixth button and 4 the fifth. The table made below
  // has only slots 0 and 1, which leaves both outside it.
  ASSERT_EQ(button_data.hot, 5);
  ASSERT_EQ(button_data.armed, 4);

  gend();
  ginit("", TARVELIN_VERSION_TAG, 1);
  gviewport(0, 0, 639, 479);
  gwindow(0, 639, 479, 0);
  mouse_init();
  button_init(2, 1024, 8192);
  EXPECT_EQ(button_data.hot, -1);
  EXPECT_EQ(button_data.armed, -1);
  // Moves to where the sixth button was, then lets go over the fifth: a remembered index would be
  // used by one of these and could queue an event.
  mouse_goto(float(X1 + 10), float(Y1 + 40 * 5 + 10));
  mouse_at(X1 + 10, Y1 + 40 * 4 + 10, 0);
  EXPECT_THAT(drain_queue(), ::testing::IsEmpty());
  EXPECT_EQ(define_button(X1, Y1, X2, Y2), 1);
  mouse_at(X1 + 10, Y1 + 10);
  EXPECT_EQ(button_data.hot, 0);
}

TEST(button_slots, too_many_buttons_and_the_lowest_free_slot_reused) {
  start_buttons(2);
  EXPECT_EQ(define_button(X1, Y1, X2, Y2), 1);
  EXPECT_EQ(define_button(X1, Y1 + 100, X2, Y2 + 100), 2);
  EXPECT_EXIT(define_button(X1, Y1 + 200, X2, Y2 + 200), ::testing::ExitedWithCode(255),
              ::testing::Eq(std::string("\r\n\nTARVELIN: too many buttons\r\n\n")));
  // Slot 0 is freed while slot 1 stays in use, so the next handle must be 1 again and not a number
  // after 2.
  button_remove(1, 0);
  EXPECT_EQ(define_button(X1, Y1 + 200, X2, Y2 + 200), 1);
}

// Past 64K bytes of records: every slot lies inside the table.
TEST(button_slots, table_larger_than_64k_bytes_holds_every_slot) {
  constexpr int16_t N = 2400;
  // Holds only if a record takes at least 28 bytes, since 2400 * 27 is 64800 and still fits in 16
  // bits.
  static_assert(N * sizeof(button_record) > 0xFFFF);
  start_buttons(N);
  for (int i = 0; i < N; ++i) {
    // Two-pixel squares three pixels apart, 200 to a row. The last, i = 2399, has x = 199 * 3 =
    // 597 and y = 100 + 11 * 3 = 133, so its lower edge is the 134 expected below.
    const int x = (i % 200) * 3, y = 100 + (i / 200) * 3;
    ASSERT_EQ(define_button(x, y, x + 1, y + 1, -1), i + 1);
  }
  float x1, y1, x2, y2;
  button_coords(N, &x1, &y1, &x2, &y2);
  EXPECT_FLOAT_EQ(x1, 597);
  EXPECT_FLOAT_EQ(y2, 134);
}

TEST(button_slots, bad_handles_are_fatal) {
  start_buttons(3);
  define_button(X1, Y1, X2, Y2);
  const int16_t freed = define_button(X1, Y1 + 100, X2, Y2 + 100);
  button_remove(freed, 0);
  float x, y;
  // Zero and -1 lie below the range and 4 just above a table of three; freed is in range but its
  // slot is no longer in use. INT16_MIN catches a range check made after a 16-bit decrement, which
  // would wrap it to 32767.
  const int16_t handles[] = {0, -1, 4, freed, INT16_MIN};
  for (int16_t h : handles) {
    EXPECT_EXIT(button_remove(h, 0), ::testing::ExitedWithCode(255), ::testing::Eq(INVALID_HANDLE))
        << h;
    EXPECT_EXIT(button_coords(h, &x, &y, &x, &y), ::testing::ExitedWithCode(255),
                ::testing::Eq(INVALID_HANDLE))
        << h;
  }
  EXPECT_EXIT(button_label(4, 7, "X", 0, 0), ::testing::ExitedWithCode(255),
              ::testing::Eq(INVALID_HANDLE));
  EXPECT_EXIT(button_invert(4, 7, 0), ::testing::ExitedWithCode(255),
              ::testing::Eq(INVALID_HANDLE));
  EXPECT_EQ(button_check_handle(1), 0);
}

TEST_F(buttons_on, invalid_coordinates_are_fatal) {
  const struct {
    int x1, y1, x2, y2;
  } cases[] = {
      {X1, Y1, X1, Y2},  // no width
      {X2, Y1, X1, Y2},  // right of the second corner
      {X1, Y1, X2, Y1},  // no height
      {X1, Y2, X2, Y1},  // below the second corner
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(define_button(c.x1, c.y1, c.x2, c.y2), ::testing::ExitedWithCode(255),
                ::testing::Eq(INVALID_COORDS))
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EXIT(button_bufsize(float(c.x1), float(c.y1), float(c.x2), float(c.y2)),
                ::testing::ExitedWithCode(255), ::testing::Eq(INVALID_COORDS));
  }
  // With depth -1 there is neither frame nor bevel, so corners one pixel apart are enough. Handle
  // 1 also shows that the refused calls took no slot here.
  EXPECT_EQ(define_button(X1, Y1, X1 + 1, Y1 + 1, -1), 1) << "the smallest face";
}

// button_coords gives the face, inside frame and bevel, in the window in
// force at the call.
TEST_F(buttons_on, coords_return_the_face_by_depth) {
  // The frame takes one pixel on each side. The bevel adds one at the left and top whatever the
  // depth, but depth + 1 at the right and bottom: depth 2 gives 164 - 1 - 3 = 160.
  const struct {
    int16_t depth;
    int left, top, right, bottom;
  } cases[] = {{1, X1 + 2, Y1 + 2, X2 - 3, Y2 - 3},
               {2, X1 + 2, Y1 + 2, X2 - 4, Y2 - 4},
               {0, X1 + 1, Y1 + 1, X2 - 1, Y2 - 1},
               {-1, X1, Y1, X2, Y2}};
  for (const auto& c : cases) {
    const int16_t h = define_button(X1, Y1, X2, Y2, c.depth);
    float x1, y1, x2, y2;
    button_coords(h, &x1, &y1, &x2, &y2);
    EXPECT_FLOAT_EQ(x1, float(c.left)) << "depth " << c.depth;
    EXPECT_FLOAT_EQ(y1, float(c.top)) << "depth " << c.depth;
    EXPECT_FLOAT_EQ(x2, float(c.right)) << "depth " << c.depth;
    EXPECT_FLOAT_EQ(y2, float(c.bottom)) << "depth " << c.depth;
    button_remove(h, 0);
  }
  const int16_t h = define_button(X1, Y1, X2, Y2);
  // The button stays where it is on the screen and only the reading changes: its face begins at
  // pixel 102, which is now 1.02.
  gwindow(0, 6.39f, 4.79f, 0);  // 100 pixels a unit
  float x1, y1, x2, y2;
  button_coords(h, &x1, &y1, &x2, &y2);
  EXPECT_NEAR(x1, 1.02, 1e-5);
  EXPECT_NEAR(y1, 0.52, 1e-5);
  EXPECT_NEAR(x2, 1.61, 1e-5);
  EXPECT_NEAR(y2, 0.71, 1e-5);
}

// An image face sets the button's size; the corners' order is not tested.
TEST_F(buttons_on, image_faces_fix_the_size_and_show_up_and_down) {
  std::vector<uint8_t> up(pc::imagesize(0, 0, 19, 9)), down(up.size());
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 11);
  pc::bar(400, 400, 419, 409);
  // One odd pixel in the corner shows that the up image starts exactly at the face's corner; the
  // down image has none, so the two cannot be confused.
  pc::putpixel(400, 400, 4);
  pc::getimage(400, 400, 419, 409, up.data());
  pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 13);
  pc::bar(400, 400, 419, 409);
  pc::getimage(400, 400, 419, 409, down.data());

  // The second corner, 0, 0, lies above and left of the first and would be refused for a plain
  // face. The 20 by 10 image gives the far edges instead: 102 + 19 = 121.
  const int16_t h = button_define(float(X1), float(Y1), 0, 0, FACE, SHADOW, 1, BACK, 0, 0,
                                  up.data(), down.data(), 1, 6, nullptr);
  const button_record& r = button_data.table[h - 1];
  EXPECT_EQ(r.left, X1 + 2);
  EXPECT_EQ(r.top, Y1 + 2);
  EXPECT_EQ(r.right, X1 + 2 + 19);
  EXPECT_EQ(r.bottom, Y1 + 2 + 9);
  EXPECT_EQ(px(X1 + 2, Y1 + 2), 4);
  EXPECT_TRUE(region_is(X1 + 3, Y1 + 2, X1 + 21, Y1 + 11, 11));
  EXPECT_EQ(px(X1 + 1, Y1 + 1), 15);
  EXPECT_EQ(px(X1 + 24, Y1 + 5), 0) << "frame at the image's far side";

  mouse_at(X1 + 5, Y1 + 5);
  mouse_at(X1 + 5, Y1 + 5, 1);
  // The pressed face sits one pixel further right and down, at 103 to 122 across, and the release
  // below is posted one pixel further on as well.
  EXPECT_TRUE(region_is(X1 + 3, Y1 + 3, X1 + 22, Y1 + 12, 13)) << "the down image, moved";
  mouse_at(X1 + 6, Y1 + 6, 0);
  EXPECT_EQ(px(X1 + 2, Y1 + 2), 4) << "the up image again";

  // Without a bevel the image starts just inside the one-pixel frame, at 301, and no down image is
  // given.
  const int16_t flat =
      button_define(300, 200, 0, 0, FACE, SHADOW, 0, BACK, 0, 0, up.data(), nullptr, 1, 6, nullptr);
  EXPECT_EQ(button_data.table[flat - 1].right, 300 + 1 + 19);
  EXPECT_EQ(px(301, 201), 4);
  EXPECT_EQ(px(300, 205), 0);
}

TEST_F(buttons_on, write_mode_stack_balances_beyond_its_capacity) {
  gxor(1);
  // Only the first save meets mode 1; the later ones find the 0 that saving leaves. Getting 1 back
  // at the end therefore shows that overflowing the stack did not lose its oldest entry.
  for (int i = 0; i < BUTTON_XOR_STACK_SIZE + 4; ++i) button_save_xor();
  EXPECT_EQ(gstate.xor_mode, 0);
  for (int i = 0; i < BUTTON_XOR_STACK_SIZE + 4; ++i) button_restore_xor();
  EXPECT_EQ(gstate.xor_mode, 1);
  EXPECT_EQ(button_data.xor_depth, 0);
  // Mode 0 is set first because the stack's last restored value was 1: a restore that read the
  // stale entry would show.
  gxor(0);
  button_restore_xor();
  EXPECT_EQ(gstate.xor_mode, 0) << "an empty stack restores nothing";
  EXPECT_EQ(button_data.xor_depth, 0);
}

}  // namespace
