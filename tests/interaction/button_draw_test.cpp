// SPDX-License-Identifier: GPL-2.0-or-later
// What the buttons look like on the screen: the raised and the sunk look,
// the flat outlines, labels, colour masks and the rectangles cleared on
// removal.
#include <cstring>
#include <string>
#include <vector>

#include <tarvelin/adapter.h>
#include "interaction/button_fixture.h"

namespace {

// The rectangle passed to button_define in most tests, 65 x 25 like the
// lesson's "WEITER" button.
constexpr int X1 = 100, Y1 = 50, X2 = 164, Y2 = 74;
constexpr int IN_X = 120, IN_Y = 60;

struct expected_pixel {
  int x, y;
  uint8_t color;
  const char* what;
};

void expect_pixels(std::initializer_list<expected_pixel> pixels) {
  for (const expected_pixel& p : pixels)
    EXPECT_EQ(px(p.x, p.y), p.color) << p.what << " at (" << p.x << ", " << p.y << ")\n"
                                     << crop(p.x, p.y);
}

// Every pixel of the one-pixel ring just outside (x1, y1)-(x2, y2).
::testing::AssertionResult ring_is(int x1, int y1, int x2, int y2, uint8_t c) {
  // The top and bottom sides own the corners and the left and right sides run only between them.
  // For (100, 50)-(164, 74) the top is (99, 49)-(165, 49) and the left side is (99, 50)-(99, 74).
  const struct {
    const char* side;
    int x0, y0, x1, y1;
  } sides[] = {{"top", x1 - 1, y1 - 1, x2 + 1, y1 - 1},
               {"bottom", x1 - 1, y2 + 1, x2 + 1, y2 + 1},
               {"left", x1 - 1, y1, x1 - 1, y2},
               {"right", x2 + 1, y1, x2 + 1, y2}};
  for (const auto& s : sides) {
    ::testing::AssertionResult seen = region_is(s.x0, s.y0, s.x1, s.y1, c);
    if (!seen) return seen << "the ring's " << s.side << " side";
  }
  return ::testing::AssertionSuccess();
}

// The raised look of a depth-1 button over (X1, Y1)-(X2, Y2): face
// (X1 + 2, Y1 + 2)-(X2 - 3, Y2 - 3).
void expect_raised_depth_1() {
  // The default rectangle gives a face of (102, 52)-(161, 71). The pixel at (X1, Y1) is not
  // checked here because its colour depends on what happened before: SCREEN after the first
  // drawing, BACK once the button has been down.
  EXPECT_TRUE(region_is(X1 + 2, Y1 + 2, X2 - 3, Y2 - 3, FACE));
  EXPECT_TRUE(region_is(X1 + 1, Y1, X2 - 3, Y1, 0)) << "black top line";
  EXPECT_TRUE(region_is(X1, Y1 + 1, X1, Y2 - 3, 0)) << "black left line";
  EXPECT_TRUE(region_is(X1 + 1, Y1 + 1, X2 - 3, Y1 + 1, 15)) << "white top line";
  EXPECT_TRUE(region_is(X1 + 1, Y1 + 2, X1 + 1, Y2 - 3, 15)) << "white left line";
  EXPECT_TRUE(region_is(X2, Y1 + 2, X2, Y2 - 1, 0)) << "black right line";
  EXPECT_TRUE(region_is(X1 + 2, Y2, X2 - 1, Y2, 0)) << "black bottom line";
  EXPECT_TRUE(region_is(X2 - 2, Y1 + 1, X2 - 2, Y2 - 3, SHADOW)) << "shadow, right";
  EXPECT_TRUE(region_is(X2 - 1, Y1 + 2, X2 - 1, Y2 - 3, SHADOW)) << "shadow, right";
  EXPECT_TRUE(region_is(X1 + 2, Y2 - 2, X2 - 3, Y2 - 2, SHADOW)) << "shadow, bottom";
  EXPECT_TRUE(region_is(X1 + 2, Y2 - 1, X2 - 2, Y2 - 1, SHADOW)) << "shadow, bottom";
  // The ends of the bevel run diagonally, so they are checked pixel by pixel. At the top right the
  // black line passes (162, 50) and (163, 51) before it meets the right line at (164, 52); (163,
  // 50) and (164, 51) lie outside it and keep the screen colour.
  expect_pixels({
      {X1, Y2 - 2, 0, "slanted end, bottom left"},
      {X1 + 1, Y2 - 1, 0, "slanted end, bottom left"},
      {X1 + 1, Y2 - 2, SHADOW, "shadow beside the slanted end"},
      {X2 - 2, Y1, 0, "slanted end, top right"},
      {X2 - 1, Y1 + 1, 0, "slanted end, top right"},
      {X2 - 2, Y2 - 2, 0, "slanted corner, bottom right"},
      {X2 - 1, Y2 - 1, 0, "slanted corner, bottom right"},
      {X2 - 1, Y1, SCREEN, "outside the top right end"},
      {X2, Y1 + 1, SCREEN, "outside the top right end"},
      {X1, Y2 - 1, SCREEN, "outside the bottom left end"},
      {X1 + 1, Y2, SCREEN, "outside the bottom left end"},
      {X2, Y2, SCREEN, "bottom right corner"},
  });
  EXPECT_TRUE(ring_is(X1, Y1, X2, Y2, SCREEN));
}

TEST_F(buttons_on, raised_depth_1_look) {
  define_button(X1, Y1, X2, Y2);
  expect_raised_depth_1();
  EXPECT_EQ(px(X1, Y1), SCREEN);
}

TEST_F(buttons_on, sunk_depth_1_look_and_back_up) {
  define_button(X1, Y1, X2, Y2);
  mouse_at(IN_X, IN_Y);
  mouse_at(IN_X, IN_Y, 1);

  // These are the bounds of the raised face, (102, 52)-(161, 71). Pressed, the face sits at (103,
  // 53)-(162, 72), with black edges two pixels wide at its left and top and white lines at y = 73
  // and x = 163.
  const int L = X1 + 2, T = Y1 + 2, R = X2 - 3, B = Y2 - 3;
  EXPECT_TRUE(region_is(L + 1, T + 1, R + 1, B + 1, FACE)) << "face moved by the depth";
  EXPECT_TRUE(region_is(L - 1, T, L, B + 1, 0)) << "black left edge";
  EXPECT_TRUE(region_is(L, T - 1, R + 1, T, 0)) << "black top edge";
  EXPECT_TRUE(region_is(X1, Y1, R, Y1, BACK)) << "background strip, top";
  EXPECT_TRUE(region_is(X1, Y1, X1, B, BACK)) << "background strip, left";
  EXPECT_TRUE(region_is(L + 1, B + 2, R + 1, B + 2, 15)) << "white bottom edge";
  EXPECT_TRUE(region_is(R + 2, T + 1, R + 2, B + 1, 15)) << "white right edge";
  expect_pixels({
      {L - 1, T - 1, BACK, "corner of the black edge"},
      {X1, Y2 - 2, BACK, "slanted end, bottom left, gone"},
      {X2 - 2, Y1, BACK, "slanted end, top right, gone"},
      {X2, Y2 - 1, 0, "frame, right, untouched"},
      {X2 - 1, Y2, 0, "frame, bottom, untouched"},
  });
  EXPECT_TRUE(ring_is(X1, Y1, X2, Y2, SCREEN));

  // The press moved the pointer along with the face by the depth, so the release is sent from
  // (121, 61). Coming up rebuilds the bevel but does not draw the corner at (X1, Y1), which the
  // down look has painted with BACK.
  mouse_at(IN_X + 1, IN_Y + 1, 0);
  expect_raised_depth_1();
  EXPECT_EQ(px(X1, Y1), BACK) << "the corner keeps the background of the down look";
}

TEST_F(buttons_on, flat_outline_and_no_frame) {
  define_button(X1, Y1, X2, Y2, 0);
  EXPECT_TRUE(region_is(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, FACE));
  EXPECT_TRUE(region_is(X1 + 1, Y1, X2 - 1, Y1, 0));
  EXPECT_TRUE(region_is(X1 + 1, Y2, X2 - 1, Y2, 0));
  EXPECT_TRUE(region_is(X1, Y1 + 1, X1, Y2 - 1, 0));
  EXPECT_TRUE(region_is(X2, Y1 + 1, X2, Y2 - 1, 0));
  expect_pixels({{X1, Y1, SCREEN, "corner"},
                 {X2, Y1, SCREEN, "corner"},
                 {X1, Y2, SCREEN, "corner"},
                 {X2, Y2, SCREEN, "corner"}});
  EXPECT_TRUE(ring_is(X1, Y1, X2, Y2, SCREEN));
  EXPECT_EQ(button_data.table[0].depth, 0);

  // Depth -1 draws no frame, and the table stores it as 0, the same value as for an outlined
  // button, so the stored depth cannot tell the two apart. Handles count from 1 and table entries
  // from 0, hence h - 1.
  const int16_t h = define_button(X1, Y1 + 100, X2, Y2 + 100, -1);
  EXPECT_TRUE(region_is(X1, Y1 + 100, X2, Y2 + 100, FACE)) << "the face is the whole rectangle";
  EXPECT_TRUE(ring_is(X1, Y1 + 100, X2, Y2 + 100, SCREEN));
  EXPECT_EQ(button_data.table[h - 1].depth, 0);
  EXPECT_EQ(button_data.table[h - 1].left, X1);
  EXPECT_EQ(button_data.table[h - 1].bottom, Y2 + 100);
}

TEST_F(buttons_on, depth_2_face_moves_by_two) {
  define_button(X1, Y1, X2, Y2, 2);
  const int L = X1 + 2, T = Y1 + 2, R = X2 - 4, B = Y2 - 4;
  EXPECT_TRUE(region_is(L, T, R, B, FACE));
  EXPECT_TRUE(region_is(R + 1, T + 1, R + 3, B, SHADOW)) << "three-pixel shadow strip";
  EXPECT_TRUE(region_is(X2, Y1 + 3, X2, Y2 - 1, 0)) << "black right line";
  mouse_at(IN_X, IN_Y);
  mouse_at(IN_X, IN_Y, 1);
  EXPECT_TRUE(region_is(L + 2, T + 2, R + 2, B + 2, FACE));
  EXPECT_TRUE(region_is(L, T + 1, L + 1, B + 2, 0)) << "black left edge";
  EXPECT_EQ(px(L, T), BACK) << "corner of the black edge";
  EXPECT_TRUE(region_is(X1, Y1, X1 + 1, B + 1, BACK)) << "background strip";
  EXPECT_EQ(pointer_position(), std::make_pair(IN_X + 2, IN_Y + 2));
}

TEST_F(buttons_on, removal_clears_exactly_the_defined_rectangle_grown_by_the_frame) {
  // Buttons with a bevel clear the rectangle they were defined with, but depth 0 clears one pixel
  // more on each side, (99, 49)-(165, 75), and depth -1 two more, (98, 48)-(166, 76). Anything
  // drawn that close to a flat button is lost when it is removed.
  const struct {
    int16_t depth;
    int grow;  // pixels beyond the rectangle given to button_define
  } cases[] = {{1, 0}, {2, 0}, {0, 1}, {-1, 2}};
  for (const auto& c : cases) {
    gclear(SCREEN);
    const int16_t h = define_button(X1, Y1, X2, Y2, c.depth);
    button_remove(h, 0);
    const int g = c.grow;
    EXPECT_TRUE(region_is(X1 - g, Y1 - g, X2 + g, Y2 + g, BACK)) << "depth " << c.depth;
    EXPECT_TRUE(ring_is(X1 - g, Y1 - g, X2 + g, Y2 + g, SCREEN)) << "depth " << c.depth;
    EXPECT_EQ(button_data.table[h - 1].status, 0) << "depth " << c.depth;
  }
}

TEST_F(buttons_on, removal_of_a_pressed_button_clears_the_same_rectangle) {
  const int16_t h = define_button(X1, Y1, X2, Y2);
  mouse_at(IN_X, IN_Y);
  mouse_at(IN_X, IN_Y, 1);
  button_remove(h, 0);
  EXPECT_TRUE(region_is(X1, Y1, X2, Y2, BACK));
  EXPECT_TRUE(ring_is(X1, Y1, X2, Y2, SCREEN));
}

// The label against the adapter's own text at the position the label
// belongs at, drawn on the bare face.
TEST_F(buttons_on, label_positions) {
  // Size 0 is compared with text in the current style, other sizes with the bitmap font at that
  // size. The label follows the face: its centre is (164, 79) on the raised button and (165, 80)
  // on the pressed one.
  const struct {
    int16_t size;
    bool pressed;
  } cases[] = {{0, false}, {2, false}, {0, true}, {3, true}};
  constexpr int BX1 = 100, BY1 = 50, BX2 = 229, BY2 = 109;
  for (const auto& c : cases) {
    gclear(SCREEN);
    const int16_t h = define_button(BX1, BY1, BX2, BY2);
    if (c.pressed) {
      mouse_at(IN_X, IN_Y);
      mouse_at(IN_X, IN_Y, 1);
    }
    const int shift = c.pressed ? 1 : 0;
    const int L = BX1 + 2 + shift, T = BY1 + 2 + shift, R = BX2 - 3 + shift, B = BY2 - 3 + shift;
    // The reference first, on the bare face; the label then paints the face over it.
    pc::text_settings kept;
    pc::gettextsettings(&kept);
    const int16_t color_kept = pc::getcolor();
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, FACE);
    pc::bar(int16_t(L), int16_t(T), int16_t(R), int16_t(B));
    pc::setcolor(0);
    int x = (L + R) / 2, y = (T + B) / 2;
    if (c.size != 0) {
      pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_HORIZ_DIR, c.size);
      pc::settextjustify(pc::ADAPTER_CENTER_TEXT, pc::ADAPTER_CENTER_TEXT);
    } else {
      pc::settextjustify(pc::ADAPTER_CENTER_TEXT, pc::ADAPTER_BOTTOM_TEXT);
      y += pc::textheight("EXIT") / 3;
    }
    pc::outtextxy(int16_t(x), int16_t(y), "EXIT");
    const std::vector<uint8_t> reference = screen_copy();
    // Drawing the reference changed the style, justification and colour. They go back before the
    // label is drawn, because a size 0 label is expected in the style that was current when the
    // reference was made.
    pc::settextstyle(kept.font, kept.direction, kept.charsize);
    pc::settextjustify(kept.horiz, kept.vert);
    pc::setcolor(color_kept);
    // Colour 9 wipes the reference off the face. Otherwise its pixels would still be there, and a
    // button_label that drew nothing would match.
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 9);
    pc::bar(int16_t(L), int16_t(T), int16_t(R), int16_t(B));

    pc::text_settings before;
    pc::gettextsettings(&before);
    const int16_t color_before = pc::getcolor();
    button_label(h, FACE, "EXIT", c.size, 0);
    pc::text_settings after;
    pc::gettextsettings(&after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "text settings restored";
    EXPECT_EQ(pc::getcolor(), color_before);
    // Without this check a blank reference and a blank label would agree with each other.
    EXPECT_GT(count_color(L, T, R, B, 0), 0) << "size " << c.size;
    EXPECT_TRUE(pixels_match(reference, L, T, R, B))
        << "size " << c.size << (c.pressed ? ", pressed" : "");
    button_remove(h, 0);
  }
}

TEST_F(buttons_on, empty_or_null_label_only_paints_the_face) {
  const int16_t h = define_button(X1, Y1, X2, Y2);
  button_label(h, 3, "", 0, 0);
  EXPECT_TRUE(region_is(X1 + 2, Y1 + 2, X2 - 3, Y2 - 3, 3));
  button_label(h, 6, nullptr, 2, 0);
  EXPECT_TRUE(region_is(X1 + 2, Y1 + 2, X2 - 3, Y2 - 3, 6));
  EXPECT_EQ(px(X1 + 1, Y1 + 1), 15) << "bevel untouched";
  EXPECT_EQ(px(X2 - 2, Y1 + 5), SHADOW) << "shadow untouched";
}

// Flat faces show a press by XOR-ing their colours.
TEST_F(buttons_on, flat_button_masks) {
  // The press mask is XORed into the face on the way down, the release mask on the way up. Equal
  // masks cancel, FACE ^ 7 ^ 7 = FACE, so a click leaves no trace. With 7 and 0 nothing undoes the
  // press and each click toggles the face: FACE ^ 7 after the first, FACE after the second.
  const struct {
    int16_t depth, press, release;
    uint8_t down, after_click, second_down, after_second_click;
  } cases[] = {
      {0, 7, 7, FACE ^ 7, FACE, FACE ^ 7, FACE},
      {0, 7, 0, FACE ^ 7, FACE ^ 7, FACE, FACE},
      {-1, 7, 7, FACE ^ 7, FACE, FACE ^ 7, FACE},
      {0, 0, 0, FACE, FACE, FACE, FACE},
  };
  for (const auto& c : cases) {
    gclear(SCREEN);
    const int16_t h = define_button(X1, Y1, X2, Y2, c.depth, c.press, c.release);
    const int inset = c.depth == 0 ? 1 : 0;
    const int L = X1 + inset, T = Y1 + inset, R = X2 - inset, B = Y2 - inset;
    const uint8_t looks[] = {c.down, c.after_click, c.second_down, c.after_second_click};
    for (int i = 0; i < 4; ++i) {
      mouse_at(IN_X, IN_Y, i % 2 == 0 ? 1 : 0);
      EXPECT_TRUE(region_is(L, T, R, B, looks[i]))
          << "depth " << c.depth << " masks " << c.press << "/" << c.release << " step " << i;
    }
    if (c.depth == 0)
      EXPECT_TRUE(region_is(X1 + 1, Y1, X2 - 1, Y1, 0)) << "outline intact";
    else
      EXPECT_TRUE(ring_is(L, T, R, B, SCREEN));
    // A button defined under the pointer becomes hot at once, so the pointer leaves first and the
    // next case starts with it outside.
    mouse_at(300, 300);
    button_remove(h, 0);
  }
}

TEST_F(buttons_on, release_mask_differing_from_press_mask_stays_on_a_raised_face) {
  // The masks do not cancel, since 3 ^ 6 is 5: the face is FACE ^ 3 while it is down and FACE ^ 5
  // after the release. The checked area also shifts by one pixel and back.
  define_button(X1, Y1, X2, Y2, 1, 3, 6);
  mouse_at(IN_X, IN_Y);
  mouse_at(IN_X, IN_Y, 1);
  EXPECT_TRUE(region_is(X1 + 3, Y1 + 3, X2 - 2, Y2 - 2, FACE ^ 3));
  mouse_at(IN_X + 1, IN_Y + 1, 0);
  EXPECT_TRUE(region_is(X1 + 2, Y1 + 2, X2 - 3, Y2 - 3, FACE ^ 3 ^ 6));
}

TEST_F(buttons_on, invert_xors_the_face_where_it_is_shown) {
  const int16_t h = define_button(X1, Y1, X2, Y2);
  button_invert(h, 9, 0);
  EXPECT_TRUE(region_is(X1 + 2, Y1 + 2, X2 - 3, Y2 - 3, FACE ^ 9));
  EXPECT_EQ(px(X1 + 1, Y1 + 1), 15);
  mouse_at(IN_X, IN_Y);
  mouse_at(IN_X, IN_Y, 1);
  // Two XORs with 9 give FACE again, but only if the press carried the inverted pixels to the
  // shifted position. Had it repainted the face in its plain colour, this call would leave FACE ^
  // 9.
  button_invert(h, 9, 0);
  EXPECT_TRUE(region_is(X1 + 3, Y1 + 3, X2 - 2, Y2 - 2, FACE));
}

// Found by fuzzing: the bevels of depth 3 leave a button 3 pixels wide no face,
// and the face's rectangle turned inside out was put as a huge image.
TEST_F(buttons_on, a_button_narrower_than_its_bevels_has_no_face_to_invert_or_move) {
  // Going by the layouts of depth 1 and 2, this face would run from x = 102 back to x = 97, so its
  // right bound lies left of its left bound.
  const int16_t h = define_button(100, 56, 102, 60, 3);
  ::testing::internal::CaptureStderr();
  button_invert(h, 9, 0);
  mouse_at(101, 58);
  mouse_at(101, 58, 1);
  button_invert(h, 9, 0);
  mouse_at(101, 58, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(region_is(110, 0, 639, 479, SCREEN)) << "right of the button";
  EXPECT_TRUE(region_is(0, 70, 639, 479, SCREEN)) << "below the button";
}

TEST_F(buttons_on, drawing_keeps_to_screen_pixels_whatever_the_viewport) {
  define_button(X1, Y1, X2, Y2);
  // The viewport and window change after the definition, yet the button must stay at the screen
  // pixels it was defined with. Taken relative to the new viewport, its drawing would land 60
  // pixels further right and 30 further down.
  gviewport(60, 30, 400, 300);
  gwindow(0, 1, 0, 1);
  mouse_at(IN_X, IN_Y);
  mouse_at(IN_X, IN_Y, 1);
  EXPECT_TRUE(region_is(X1 + 3, Y1 + 3, X2 - 2, Y2 - 2, FACE));
  EXPECT_TRUE(region_is(X1 + 2, Y1 + 2, X1 + 2, Y2 - 1, 0));
  mouse_at(IN_X + 1, IN_Y + 1, 0);
  expect_raised_depth_1();
  button_remove(1, 0);
  EXPECT_TRUE(region_is(X1, Y1, X2, Y2, BACK));
  EXPECT_TRUE(ring_is(X1, Y1, X2, Y2, SCREEN));
}

TEST_F(buttons_on, faces_are_drawn_in_copy_mode_and_the_application_mode_returns) {
  // With XOR mode left on, each colour would mix with the pixels already there and the raised look
  // checked at the end would come out wrong.
  gxor(1);
  define_button(X1, Y1, X2, Y2);
  EXPECT_EQ(gstate.xor_mode, 1);
  mouse_at(IN_X, IN_Y);
  mouse_at(IN_X, IN_Y, 1);
  mouse_at(IN_X + 1, IN_Y + 1, 0);
  EXPECT_EQ(gstate.xor_mode, 1);
  gxor(0);
  expect_raised_depth_1();
}

TEST_F(buttons_on, drawing_restores_colour_line_and_fill_settings) {
  pc::setcolor(9);
  // The line style, fill pattern and colours are unusual ones, so a setting that defining,
  // pressing or removing a button changes and does not put back shows up below.
  pc::setlinestyle(pc::ADAPTER_LINE_USER, 0x3333, pc::ADAPTER_THICK);
  const uint8_t pattern[8] = {1, 2, 4, 8, 16, 32, 64, 128};
  pc::setfillpattern(pattern, 13);
  const int16_t h = define_button(X1, Y1, X2, Y2);
  mouse_at(IN_X, IN_Y);
  mouse_at(IN_X, IN_Y, 1);
  button_remove(h, 0);
  pc::line_settings ls;
  pc::getlinesettings(&ls);
  pc::fill_settings fs;
  pc::getfillsettings(&fs);
  uint8_t now[8];
  pc::getfillpattern(now);
  EXPECT_EQ(pc::getcolor(), 9);
  EXPECT_EQ(ls.linestyle, pc::ADAPTER_LINE_USER);
  EXPECT_EQ(ls.upattern, 0x3333);
  EXPECT_EQ(ls.thickness, pc::ADAPTER_THICK);
  EXPECT_EQ(fs.pattern, pc::ADAPTER_FILL_USER);
  EXPECT_EQ(fs.color, 13);
  EXPECT_EQ(std::memcmp(now, pattern, 8), 0);
}

// A scratch buffer too small for the face: the message, no face moved, the
// bevel drawn, and nothing written behind the buffer.
TEST(buttons_small_buffer, face_is_skipped_with_a_message_and_the_buffer_is_not_overrun) {
  // The face has 60 x 20 = 1200 pixels. Even at one bit each they would need 150 bytes, so they
  // cannot fit into 64.
  start_buttons(10, 64);
  define_button(X1, Y1, X2, Y2);
  mouse_at(IN_X, IN_Y);
  ::testing::internal::CaptureStderr();
  mouse_at(IN_X, IN_Y, 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "\r\n\nTARVELIN: buffer_size in call to button_init() too small\r\n\n");
  // A moved face would cover (103, 53)-(162, 72) and with it the slanted corner at (162, 72),
  // which is still black.
  EXPECT_EQ(px(X2 - 2, Y2 - 2), 0) << "no moved face over the slanted corner";
  EXPECT_TRUE(region_is(X1 + 2, Y1 + 2, X1 + 2, Y2 - 1, 0)) << "black edge of the sunk bevel";
  EXPECT_TRUE(region_is(X1, Y1, X2 - 3, Y1, BACK));
  uint16_t guard;
  std::memcpy(&guard, button_data.buffer + 64, 2);
  EXPECT_EQ(guard, BUTTON_GUARD_WORD);
  // Only the picture of the face is lost; the status still records the button as down.
  EXPECT_TRUE(button_data.table[0].status & BUTTON_DRAWN_DOWN);
}

TEST(buttons_small_buffer, bufsize_of_the_rectangle_is_enough_for_every_look) {
  start_graphics();
  gviewport(0, 0, 639, 479);
  // One world unit is one pixel here, with y growing downwards, so the corners passed to
  // button_bufsize describe the same rectangle as those passed to define_button.
  gwindow(0, 639, 479, 0);
  gclear(SCREEN);
  mouse_init();
  const uint16_t size = button_bufsize(float(X1), float(Y1), float(X2), float(Y2));
  button_init(10, 1024, int16_t(size));
  define_button(X1, Y1, X2, Y2, 2, 7, 7);
  define_button(X1, Y1 + 100, X2, Y2 + 100, 0, 7, 7);
  ::testing::internal::CaptureStderr();
  for (int y : {IN_Y, IN_Y + 100}) {
    mouse_at(IN_X, y);
    mouse_at(IN_X, y, 1);
    // The depth-2 press has moved the pointer by two pixels, so the release comes from there; for
    // the flat button this is just another point inside it. The equal masks of 7 cancel, which
    // leaves the face in plain FACE.
    mouse_at(IN_X + 2, y + 2, 0);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(region_is(X1 + 2, Y1 + 2, X2 - 4, Y2 - 4, FACE));
}

}  // namespace
