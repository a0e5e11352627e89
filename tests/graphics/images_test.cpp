// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include <tarvelin/adapter.h>
#include "graphics/pixel_window.h"
#include "support/test_support.h"

using ::testing::Eq;
using ::testing::ExitedWithCode;

namespace {

// Saves and restores screen rectangles with gimagesize, ggetimage and gputimage, and checks the
// fatal tests that guard them. A refused call must end the process with status 255 and an exact
// message, which the three helpers build from the operation's name. EXPECT_EXIT runs such a call
// in a child process, so the screen and the buffers of the test are unharmed and it can go on to
// the next case.
std::string outside(const char* op) {
  return std::string("\r\n\nTARVELIN: Image outside of viewport in ") + op + "()\r\n\n";
}
std::string null_pointer(const char* op) {
  return std::string("\r\n\nTARVELIN: NULL pointer passed to ") + op +
         "().\r\nThis may be caused by a failure of greadimage() or malloc().\r\n\n";
}
std::string too_big(const char* op) {
  return std::string("\r\n\nTARVELIN: image area is too big in ") + op +
         "().\r\nTC/BC bitmap images cannot be larger than 64K-1 bytes.\r\n\n";
}

// A 300 x 200 viewport at (100, 50) whose world coordinates are its device pixels.
class images : public graphics_on {
 protected:
  void SetUp() override {
    graphics_on::SetUp();
    gviewport(100, 50, 399, 249);
    // The spans 299 and 199 equal the viewport's last column and row, which gives one pixel a
    // unit. Passing 199 before 0 turns y downwards.
    gwindow(0.0f, 299.0f, 199.0f, 0.0f);
  }
  std::vector<uint8_t> buffer = std::vector<uint8_t>(70000);
};

struct rect {
  float x1, y1, x2, y2;
};

TEST_F(images, rectangles_must_lie_inside_the_viewport) {
  // The largest rectangle that fits must pass first. Each entry of the table below then crosses a
  // different edge by one pixel: right, bottom, left, top.
  EXPECT_EQ(gimagesize(0, 0, 299, 199), pc::imagesize(0, 0, 299, 199));
  ggetimage(0, 0, 299, 199, buffer.data());
  const rect beyond[] = {{0, 0, 300, 199}, {0, 0, 299, 200}, {-1, 0, 10, 10}, {0, -1, 10, 10}};
  for (const rect& r : beyond) {
    SCOPED_TRACE(::testing::Message() << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2);
    EXPECT_EXIT(gimagesize(r.x1, r.y1, r.x2, r.y2), ExitedWithCode(255), Eq(outside("gimagesize")));
    EXPECT_EXIT(ggetimage(r.x1, r.y1, r.x2, r.y2, buffer.data()), ExitedWithCode(255),
                Eq(outside("ggetimage")));
  }
}

// The whole screen in 16 colours needs far more than 64K-1 bytes.
TEST_F(images, too_big_areas_are_fatal) {
  world_is_screen();
  // 640 x 480 pixels at 4 bits each are 153600 bytes, against a limit of 65535.
  EXPECT_EXIT(gimagesize(0, 0, 639, 479), ExitedWithCode(255), Eq(too_big("gimagesize")));
  EXPECT_EXIT(ggetimage(0, 0, 639, 479, buffer.data()), ExitedWithCode(255),
              Eq(too_big("ggetimage")));
}

// Null before outside before too big.
TEST_F(images, the_first_failing_check_names_the_fault) {
  world_is_screen();
  // This call has all three faults at once. The next two calls drop the null pointer, which leaves
  // a rectangle that is both outside and too big.
  EXPECT_EXIT(ggetimage(0, 0, 640, 479, nullptr), ExitedWithCode(255),
              Eq(null_pointer("ggetimage")));
  EXPECT_EXIT(ggetimage(0, 0, 640, 479, buffer.data()), ExitedWithCode(255),
              Eq(outside("ggetimage")));
  EXPECT_EXIT(gimagesize(0, 0, 640, 479), ExitedWithCode(255), Eq(outside("gimagesize")));
  EXPECT_EXIT(gputimage(5000, 0, nullptr, 0), ExitedWithCode(255), Eq(null_pointer("gputimage")));
}

TEST_F(images, save_draw_restore_gives_back_the_exact_pixels) {
  // An asymmetric picture in colours that differ in every bit.
  gfillcolor(5);
  gbar(10, 10, 40, 20);
  gcolor(10);
  gmove(12, 30);
  gdraw(50, 14);
  // One pixel in from the right and bottom edges of the saved rectangle, so an image cut short or
  // shifted loses it.
  pc::putpixel(59, 39, 3);
  const std::vector<uint8_t> before = screen_copy();

  std::vector<uint8_t> saved(gimagesize(10, 10, 60, 40));
  ggetimage(10, 10, 60, 40, saved.data());
  // Overwrites the picture, so that whatever matches afterwards must have come from the put.
  gclear(9);
  gputimage(10, 10, saved.data(), 0);

  // The comparison takes screen coordinates, hence the viewport's corner (100, 50) added to each
  // position.
  EXPECT_TRUE(pixels_match(before, 100 + 10, 50 + 10, 100 + 60, 50 + 40));
  EXPECT_EQ(px(100 + 9, 50 + 10), 9);  // the put covers its rectangle only
  EXPECT_EQ(px(100 + 61, 50 + 40), 9);
}

TEST_F(images, full_viewport_image_fits_only_at_the_top_left) {
  std::vector<uint8_t> saved(gimagesize(0, 0, 299, 199));
  ggetimage(0, 0, 299, 199, saved.data());
  gputimage(0, 0, saved.data(), 0);
  EXPECT_EXIT(gputimage(1, 0, saved.data(), 0), ExitedWithCode(255), Eq(outside("gputimage")));
  EXPECT_EXIT(gputimage(0, 1, saved.data(), 0), ExitedWithCode(255), Eq(outside("gputimage")));
  EXPECT_EXIT(gputimage(-1, 0, saved.data(), 0), ExitedWithCode(255), Eq(outside("gputimage")));
}

// A corner far to the right must not wrap round to a small 16-bit value and
// pass the test.
TEST_F(images, far_corner_does_not_wrap_into_the_viewport) {
  std::vector<uint8_t> saved(gimagesize(0, 0, 299, 199));
  ggetimage(0, 0, 299, 199, saved.data());
  // The right edge would be 32700 + 299 = 32999. Cut to a signed 16-bit value that is -32537,
  // which a plain comparison with 299 would accept.
  EXPECT_EXIT(gputimage(32700, 0, saved.data(), 0), ExitedWithCode(255), Eq(outside("gputimage")));
}

TEST_F(graphics_on, overlay_reference_of_a_buffer_is_the_buffer) {
  const uint8_t image[8] = {};
  // Both sides are pointers, so this compares addresses; a copy with equal bytes would fail.
  EXPECT_EQ(_gimage_loadoverlay(image), image);
}

}  // namespace
