// The window display's arithmetic: picture placement, mapping window
// positions back to screen pixels, the composited pointer, typed text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/cp437_text.h"
#include "platform/window_frame.h"

namespace {

struct fit_case {
  int32_t window_w, window_h;
  int32_t picture_w, picture_h, left, top;
};

TEST(window_frame, fits_whole_scale_where_it_can_else_the_largest_4_3_picture) {
  const fit_case cases[] = {
      {640, 480, 640, 480, 0, 0},       {1280, 960, 1280, 960, 0, 0},
      {1920, 1080, 1280, 960, 320, 60},  // letterboxed left and right, above and below
      {1000, 500, 640, 480, 180, 10},    // scale 1.56 stays at 1: sharp pixels
      {320, 480, 320, 240, 0, 120},      // smaller than the screen: shrunk, 4:3
      {800, 300, 400, 300, 200, 0},
  };
  for (const fit_case& c : cases) {
    const pc::window_frame f = pc::window_frame_fit(c.window_w, c.window_h);
    EXPECT_EQ(f.picture_w, c.picture_w) << c.window_w << "x" << c.window_h;
    EXPECT_EQ(f.picture_h, c.picture_h) << c.window_w << "x" << c.window_h;
    EXPECT_EQ(f.left, c.left) << c.window_w << "x" << c.window_h;
    EXPECT_EQ(f.top, c.top) << c.window_w << "x" << c.window_h;
    EXPECT_EQ(pc::window_frame_column(f, 640), f.left + f.picture_w);
    EXPECT_EQ(pc::window_frame_row(f, 480), f.top + f.picture_h);
  }
}

TEST(window_frame, window_positions_map_back_to_the_pixel_shown_there_and_clamp_outside) {
  const pc::window_frame f = pc::window_frame_fit(1920, 1080);  // 2x at (320, 60)
  EXPECT_EQ(pc::window_frame_screen_x(f, 320), 0);
  EXPECT_EQ(pc::window_frame_screen_x(f, 321), 0);
  EXPECT_EQ(pc::window_frame_screen_x(f, 322), 1);
  EXPECT_EQ(pc::window_frame_screen_x(f, 1599), 639);
  EXPECT_EQ(pc::window_frame_screen_y(f, 61), 0);
  EXPECT_EQ(pc::window_frame_screen_y(f, 62), 1);
  // In the letterbox the pointer stays on the nearest edge pixel.
  EXPECT_EQ(pc::window_frame_screen_x(f, 0), 0);
  EXPECT_EQ(pc::window_frame_screen_x(f, 319), 0);
  EXPECT_EQ(pc::window_frame_screen_x(f, 1919), 639);
  EXPECT_EQ(pc::window_frame_screen_y(f, -40), 0);
  EXPECT_EQ(pc::window_frame_screen_y(f, 1079), 479);
}

TEST(window_frame, a_warp_lands_on_a_window_position_that_maps_back_to_the_same_pixel) {
  for (const auto& size : {std::array<int32_t, 2>{640, 480}, {1300, 980}, {1920, 1440}}) {
    const pc::window_frame f = pc::window_frame_fit(size[0], size[1]);
    for (int16_t x = 0; x < 640; ++x) {
      int32_t wx, wy;
      pc::window_frame_window_pos(f, x, int16_t(x % 480), &wx, &wy);
      ASSERT_EQ(pc::window_frame_screen_x(f, wx), x) << size[0];
      ASSERT_EQ(pc::window_frame_screen_y(f, wy), x % 480) << size[0];
    }
  }
}

// A screen of colour 5 (inverted: 10) and a pointer whose first row holds the
// four mask combinations; hot spot (1, 0), so the shape's left edge is x - 1.
struct compose_fixture : ::testing::Test {
  std::vector<uint8_t> screen = std::vector<uint8_t>(640 * 480, 5);
  pc::display_pointer pointer{};
  void SetUp() override {
    for (auto& m : pointer.screen_mask) m = 0xFFFF;
    pointer.screen_mask[0] = 0x3FFF;  // pixels 0, 1: AND 0
    pointer.cursor_mask[0] = 0x5000;  // pixels 1, 3: XOR 1
    pointer.hot_x = 1;
    pointer.visible = true;
  }
};

TEST_F(compose_fixture, the_four_mask_combinations_give_black_white_kept_and_inverted) {
  pointer.x = 101;
  pointer.y = 50;
  uint8_t out[7];
  pc::window_frame_compose_row(screen.data(), 50, 98, 104, pointer, out);
  EXPECT_THAT(out, ::testing::ElementsAre(5, 5, 0, 15, 5, 10, 5));
  pc::window_frame_compose_row(screen.data(), 49, 98, 104, pointer, out);
  EXPECT_THAT(out, ::testing::Each(5));
  pointer.visible = false;
  pc::window_frame_compose_row(screen.data(), 50, 98, 104, pointer, out);
  EXPECT_THAT(out, ::testing::Each(5));
}

TEST_F(compose_fixture, a_pointer_over_a_screen_edge_is_clipped_to_the_row_asked_for) {
  for (auto& m : pointer.screen_mask) m = 0;  // all black
  pointer.cursor_mask[0] = 0;
  pointer.y = 0;
  uint8_t out[12];
  std::fill(std::begin(out), std::end(out), 99);
  pointer.x = 635;  // shape from 634 on, past the right edge
  pc::window_frame_compose_row(screen.data(), 0, 630, 639, pointer, out);
  EXPECT_THAT(out, ::testing::ElementsAre(5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 99, 99));
  pointer.x = -4;  // shape from -5 on: columns 0..10 covered
  pc::window_frame_compose_row(screen.data(), 0, 0, 11, pointer, out);
  EXPECT_THAT(out, ::testing::ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5));
}

TEST(cp437_text, typed_utf8_becomes_dos_keyboard_bytes) {
  struct text_case {
    const char* utf8;
    std::vector<uint8_t> bytes;
  };
  const text_case cases[] = {
      {"\xC3\xA4\xC3\xB6\xC3\xBC", {0x84, 0x94, 0x81}},  // ä ö ü
      {"\xC3\x84\xC3\x96\xC3\x9C", {0x8E, 0x99, 0x9A}},  // Ä Ö Ü
      {"\xC3\x9F", {0xE1}},                              // ß
      {"a Z~", {'a', ' ', 'Z', '~'}},                    // ASCII as is
      {"\xE2\x82\xAC"
       "x",
       {'x'}},  // the euro sign has no byte
      {"\xC3"
       "x",
       {'x'}},                                 // a cut-off sequence is dropped
      {"\x80y", {'y'}},                        // so is a stray continuation byte
      {"\xE2\x96\x91\xCE\xB1", {0xB0, 0xE0}},  // shade, alpha
  };
  for (const text_case& c : cases) {
    uint8_t out[16];
    const int n = pc::cp437_from_utf8(c.utf8, out, 16);
    EXPECT_EQ(std::vector<uint8_t>(out, out + n), c.bytes) << c.utf8;
  }
  uint8_t two[2];
  EXPECT_EQ(pc::cp437_from_utf8("abc", two, 2), 2);  // stops at the buffer's end
  EXPECT_EQ(pc::cp437_from_unicode(0x7F), 0);        // control characters come as keys
  EXPECT_EQ(pc::cp437_from_unicode(0x0D), 0);
}

}  // namespace
