// SPDX-License-Identifier: GPL-2.0-or-later
// The window display's arithmetic: picture placement, mapping window
// positions back to screen pixels, the composited pointer, typed text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include <tarvelin/cp437_text.h>
#include <tarvelin/window_frame.h>

namespace {

struct fit_case {
  int32_t window_w, window_h;
  bool fills_screen;
  int32_t picture_w, picture_h, left, top, whole_scale;  // whole_scale 0: smooth
};

TEST(window_frame, whole_multiples_where_they_fill_well_else_the_fitting_scale) {
  const fit_case cases[] = {
      {640, 480, false, 640, 480, 0, 0, 1},
      {1280, 960, false, 1280, 960, 0, 0, 2},
      {1920, 1080, false, 1280, 960, 320, 60, 2},  // 2 of 2.25 is 89 %: stays whole
      {1024, 768, false, 1024, 768, 0, 0, 0},      // 1 of 1.6: fitting scale
      {1366, 768, false, 1024, 768, 171, 0, 0},
      {800, 600, false, 800, 600, 0, 0, 0},  // 1 of 1.25 is 80 %
      {1000, 700, false, 933, 700, 33, 0, 0},
      {700, 500, false, 640, 480, 30, 10, 1},    // 1 of 1.04
      {752, 1000, false, 640, 480, 56, 260, 1},  // 1 of 1.175: 85.1 %
      {753, 1000, false, 753, 564, 0, 218, 0},   // 1 of 1.177: 84.99 %
      {320, 480, false, 320, 240, 0, 120, 0},    // smaller than the screen
      {800, 300, false, 400, 300, 200, 0, 0},
      // Fullscreen fills the height (or width) unless a whole multiple does.
      {1920, 1080, true, 1440, 1080, 240, 0, 0},
      {1024, 768, true, 1024, 768, 0, 0, 0},
      {1366, 768, true, 1024, 768, 171, 0, 0},
      {1280, 1024, true, 1280, 960, 0, 32, 2},
      {640, 480, true, 640, 480, 0, 0, 1},
      {1700, 960, true, 1280, 960, 210, 0, 2},
  };
  for (const fit_case& c : cases) {
    const pc::window_frame f = pc::window_frame_fit(c.window_w, c.window_h, c.fills_screen);
    const auto name = ::testing::Message()
                      << c.window_w << "x" << c.window_h << (c.fills_screen ? " fullscreen" : "");
    EXPECT_EQ(f.picture_w, c.picture_w) << name;
    EXPECT_EQ(f.picture_h, c.picture_h) << name;
    EXPECT_EQ(f.left, c.left) << name;
    EXPECT_EQ(f.top, c.top) << name;
    EXPECT_EQ(f.whole_scale, c.whole_scale) << name;
    EXPECT_EQ(pc::window_frame_column(f, 640), f.left + f.picture_w) << name;
    EXPECT_EQ(pc::window_frame_row(f, 480), f.top + f.picture_h) << name;
  }
}

TEST(window_frame, a_window_opens_at_its_picture_for_the_free_screen_never_below_640_480) {
  struct opening_case {
    int32_t screen_w, screen_h, window_w, window_h;
  };
  const opening_case cases[] = {
      {1920, 1080, 1280, 960},  {1920, 1040, 1280, 960}, {1024, 768, 1024, 768},
      {1366, 768, 1024, 768},   {800, 600, 800, 600},    {600, 400, 640, 480},
      {2560, 1440, 1920, 1440},
  };
  for (const opening_case& c : cases) {
    int32_t w = 0, h = 0;
    pc::window_frame_opening_size(c.screen_w, c.screen_h, &w, &h);
    EXPECT_EQ(w, c.window_w) << c.screen_w << "x" << c.screen_h;
    EXPECT_EQ(h, c.window_h) << c.screen_w << "x" << c.screen_h;
  }
}

// Against the plain area formula in double precision: window pixel i covers
// [i, i + 1) / scale of the screen; every share is within one 256th of it, the
// shares of a window pixel add up to one exactly, and every screen pixel gets
// its scale's worth in total.
TEST(window_frame, smooth_shares_are_the_areas_each_window_pixel_covers) {
  for (const int32_t picture : {1024, 933, 800, 753, 1440, 320, 2000}) {
    pc::window_frame_axis axis;
    pc::window_frame_axis_build(640, picture, &axis);
    ASSERT_EQ(int32_t(axis.first.size()), picture);
    const double scale = picture / 640.0;
    std::vector<double> total(640, 0.0);
    for (int32_t i = 0; i < picture; ++i) {
      uint32_t sum = 0;
      for (int32_t k = 0; k < axis.count[size_t(i)]; ++k) {
        const int32_t s = axis.first[size_t(i)] + k;
        const uint16_t w = axis.weight[size_t(axis.offset[size_t(i)] + k)];
        const double overlap = std::min((i + 1) / scale, s + 1.0) - std::max(i / scale, double(s));
        ASSERT_NEAR(w, 256 * overlap * scale, 1.0)
            << picture << ": window pixel " << i << ", screen pixel " << s;
        sum += w;
        total[size_t(s)] += w;
      }
      ASSERT_EQ(sum, pc::WINDOW_FRAME_WEIGHT_ONE) << picture << ": window pixel " << i;
    }
    for (int32_t s = 0; s < 640; ++s) {
      ASSERT_NEAR(total[size_t(s)], 256 * scale, 2.0) << picture << ": screen pixel " << s;
    }
    if (picture >= 640) {
      EXPECT_LE(axis.most_taps, 2) << picture;
    }
  }
}

// A changed screen pixel must have every window pixel that mixes it drawn
// again, and no more: the cover of pixel s is exactly the window pixels whose
// shares include s.
TEST(window_frame, the_cover_of_a_screen_pixel_is_the_window_pixels_that_mix_it) {
  for (const auto& size :
       {std::array<int32_t, 2>{1024, 768}, {1366, 768}, {1000, 700}, {1920, 1080}, {1280, 960}}) {
    const pc::window_frame f = pc::window_frame_fit(size[0], size[1], true);
    pc::window_frame_axis columns, rows;
    pc::window_frame_axis_build(640, f.picture_w, &columns);
    pc::window_frame_axis_build(480, f.picture_h, &rows);
    const auto check = [&](const pc::window_frame_axis& axis, int32_t screen_length, int32_t origin,
                           auto cover) {
      for (int32_t s = 0; s < screen_length; ++s) {
        int32_t first, last;
        cover(s, &first, &last);
        for (int32_t i = 0; i < int32_t(axis.first.size()); ++i) {
          const bool mixes =
              axis.first[size_t(i)] <= s && s < axis.first[size_t(i)] + axis.count[size_t(i)];
          const bool covered = origin + i >= first && origin + i <= last;
          ASSERT_EQ(mixes, covered)
              << size[0] << "x" << size[1] << ": screen pixel " << s << ", window pixel " << i;
        }
      }
    };
    check(columns, 640, f.left, [&](int32_t s, int32_t* a, int32_t* b) {
      pc::window_frame_cover_columns(f, s, s, a, b);
    });
    check(rows, 480, f.top,
          [&](int32_t s, int32_t* a, int32_t* b) { pc::window_frame_cover_rows(f, s, s, a, b); });
  }
}

// A one-pixel white line on black at 1.6x, at each of the five phases the
// scale has: the line lights at most three window columns, at least one of
// them to four fifths or more (the 8 x 8 text stays crisp), and they carry its
// 1.6 window pixels' worth of light together.
TEST(window_frame, at_1_6x_a_line_stays_narrow_and_bright_and_keeps_its_light) {
  const pc::window_frame f = pc::window_frame_fit(1024, 768, false);
  ASSERT_EQ(f.whole_scale, 0);
  pc::window_frame_axis columns, rows;
  pc::window_frame_axis_build(640, f.picture_w, &columns);
  pc::window_frame_axis_build(480, f.picture_h, &rows);
  uint32_t palette[16] = {};
  palette[15] = 0xFFFFFF;
  palette[5] = 0xAA00AA;
  for (int32_t line = 100; line < 105; ++line) {
    // Screen rows 10..11, columns 90..119 with a white column at line.
    std::vector<uint8_t> indices(30 * 2, 0);
    indices[size_t(line - 90)] = indices[size_t(30 + line - 90)] = 15;
    int32_t c0, c1, r0, r1;
    pc::window_frame_cover_columns(f, 95, 110, &c0, &c1);
    pc::window_frame_cover_rows(f, 10, 10, &r0, &r1);
    // Row 10's window rows that mix only rows 10 and 11.
    r0 = std::max(r0, 16);
    std::vector<uint32_t> out(size_t(c1 - c0 + 1) * size_t(r1 - r0 + 1));
    pc::window_frame_mix_block(columns, rows, indices.data(), 90, 10, 30, palette, c0, c1, r0, r1,
                               out.data(), c1 - c0 + 1);
    int lit = 0;
    uint32_t light = 0, brightest = 0;
    for (int32_t c = c0; c <= c1; ++c) {
      const uint32_t px = out[size_t(c - c0)];
      EXPECT_EQ(px >> 16, px & 255) << "grey, not coloured, at column " << c;
      if (px != 0) ++lit;
      brightest = std::max(brightest, px & 255);
      light += px & 255;
    }
    EXPECT_LE(lit, 3) << "line at " << line;
    EXPECT_GE(brightest, 204u) << "line at " << line;
    EXPECT_NEAR(light, 1.6 * 255, 3.0) << "line at " << line;
  }
  // An even area keeps its colour exactly through the mixing.
  std::vector<uint8_t> even(8 * 8, 5);
  uint32_t out[6 * 6];
  pc::window_frame_mix_block(columns, rows, even.data(), 200, 200, 8, palette, 322, 327, 322, 327,
                             out, 6);
  EXPECT_THAT(out, ::testing::Each(0xAA00AAu));
}

TEST(window_frame, window_positions_map_back_to_the_pixel_shown_there_and_clamp_outside) {
  const pc::window_frame f = pc::window_frame_fit(1920, 1080, false);  // 2x at (320, 60)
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
  for (const auto& size :
       {std::array<int32_t, 2>{640, 480}, {1300, 980}, {1920, 1440}, {1024, 768}, {1000, 700}}) {
    const pc::window_frame f = pc::window_frame_fit(size[0], size[1], size[0] == 1024);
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
