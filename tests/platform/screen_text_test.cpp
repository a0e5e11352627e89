// SPDX-License-Identifier: GPL-2.0-or-later
// The model of the screen's text as the adapter feeds it: what text is
// recorded where, what takes it away again and what leaves it, the reading
// order, the UTF-8 and the JSON.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <tarvelin/cp437_text.h>
#include <tarvelin/screen_text.h>
#include "adapter_fixture.h"
#include "display_internal.h"

namespace {

// Index order is the model's reading order, so comparing this list checks the order as well as the
// texts.
std::vector<std::string> texts_in_order() {
  std::vector<std::string> out;
  for (int i = 0; i < pc::screen_text_count(); ++i) out.emplace_back(pc::screen_text_entry(i).utf8);
  return out;
}

bool same_box(const pc::screen_text_box& a, const pc::screen_text_box& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// The returned size includes the terminating zero, hence the one added to strlen.
std::string json() {
  std::vector<char> out(size_t(pc::SCREEN_TEXT_JSON_MAX));
  const int32_t needed = pc::screen_text_json(out.data(), int32_t(out.size()));
  EXPECT_EQ(size_t(needed), std::strlen(out.data()) + 1);
  return out.data();
}

class screen_text : public adapter_on {
 protected:
  // Table tests call this again before each case and rely on it to leave an empty model, colour 1
  // and top left justification. The base runs first, so that these settings are made on the
  // adapter it has set up.
  void SetUp() override {
    adapter_on::SetUp();
    pc::setcolor(1);
    pc::settextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_TOP_TEXT);
  }
};

TEST_F(screen_text, a_text_is_recorded_with_its_box_as_justified_sized_and_clipped) {
  // Boxes include both corners. "Hallo" is five 8 x 8 cells, 40 by 8 pixels, so from (100, 50) it
  // ends at (139, 57). Centring moves it back by 20 and 4; right and bottom justification make the
  // given point the last pixel, so it starts at 100 - 39 = 61 and 50 - 7 = 43. Size 2 doubles both
  // sides, and upward text swaps them.
  struct placed {
    const char* what;
    std::function<void()> setup;
    int16_t x, y;
    pc::screen_text_box box;
  } cases[] = {
      {"top left", [] {}, 100, 50, {100, 50, 139, 57}},
      {"centred",
       [] { pc::settextjustify(pc::ADAPTER_CENTER_TEXT, pc::ADAPTER_CENTER_TEXT); },
       100,
       50,
       {80, 46, 119, 53}},
      {"right, bottom",
       [] { pc::settextjustify(pc::ADAPTER_RIGHT_TEXT, pc::ADAPTER_BOTTOM_TEXT); },
       100,
       50,
       {61, 43, 100, 50}},
      {"size 2",
       [] { pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_HORIZ_DIR, 2); },
       10,
       20,
       {10, 20, 89, 35}},
      {"upwards",
       [] { pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_VERT_DIR, 1); },
       10,
       20,
       {10, 20, 17, 59}},
      {"in a viewport", [] { pc::setviewport(200, 100, 400, 300, 1); }, 5, 6, {205, 106, 244, 113}},
      {"clipped by the viewport",
       [] { pc::setviewport(200, 100, 219, 300, 1); },
       0,
       0,
       {200, 100, 219, 107}},
  };
  for (const placed& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.setup();
    // Differs from the colour SetUp chose, so the entry must carry the colour in force when the
    // text was drawn.
    pc::setcolor(4);
    pc::outtextxy(c.x, c.y, "Hallo");
    ASSERT_EQ(pc::screen_text_count(), 1);
    const pc::screen_text_item e = pc::screen_text_entry(0);
    EXPECT_EQ(e.kind, pc::SCREEN_TEXT);
    // The string stays whole even where the viewport cuts the box; only the box is clipped.
    EXPECT_STREQ(e.cp437, "Hallo");
    EXPECT_EQ(e.length, 5);
    EXPECT_EQ(e.colour, 4);
    EXPECT_TRUE(same_box(e.box, c.box))
        << e.box.x0 << "," << e.box.y0 << " " << e.box.x1 << "," << e.box.y1;
  }
}

TEST_F(screen_text, text_wholly_outside_the_viewport_and_empty_or_blank_text_are_not_recorded) {
  pc::setviewport(200, 100, 400, 300, 1);
  // Viewport coordinates: the text would lie at screen x 100 to 131, on the screen but left of the
  // viewport's edge at 200.
  pc::outtextxy(-100, 0, "fort");
  pc::outtextxy(10, 10, "");
  pc::outtextxy(10, 10, "   ");  // nothing to read
  EXPECT_EQ(pc::screen_text_count(), 0);
  // Texts that are turned away must not count as a change either.
  EXPECT_EQ(pc::screen_text_version(), 0u);
}

// Text "Spalt" at (100, 50)-(139, 57), then something drawn: does it stay?
TEST_F(screen_text, areas_written_over_a_text_take_it_lines_and_pixels_do_not) {
  // Its box holds the text's right end, its fill lies right of it there.
  const int16_t triangle_beside[] = {130, 100, 200, 100, 200, 40};
  // On row 50 this fill runs from x 90 to about 136, well into the text. The other triangle's
  // slanted side is still at about x 180 on row 57, so only its bounding box touches the text.
  const int16_t triangle_over[] = {90, 40, 160, 40, 90, 70};
  struct drawing {
    const char* what;
    std::function<void()> draw;
    bool stays;
  } cases[] = {
      {"a bar over part of it", [] { pc::bar(130, 55, 200, 60); }, false},
      {"a bar beside it", [] { pc::bar(140, 50, 200, 57); }, true},
      {"a bar in XOR mode",
       [] {
         pc::setwritemode(pc::ADAPTER_XOR);
         pc::bar(90, 45, 110, 52);
       },
       false},
      {"the screen cleared", [] { pc::cleardevice(); }, false},
      {"its viewport cleared",
       [] {
         // The bar's coordinates are relative to the viewport, so 0 to 210 and 0 to 160 cover it
         // exactly, screen (90, 40) to (300, 200).
         pc::setviewport(90, 40, 300, 200, 1);
         pc::bar(0, 0, 210, 160);
       },
       false},
      {"a polygon filled over it", [&] { pc::fillpoly(3, triangle_over); }, false},
      {"a polygon whose box but not its fill reaches it", [&] { pc::fillpoly(3, triangle_beside); },
       true},
      {"a flood fill through it", [] { pc::floodfill(300, 300, 13); }, false},
      {"a flood fill of a closed frame elsewhere",
       [] {
         // The frame is drawn in SetUp's colour 1, the border colour given to the fill, so the
         // fill stays inside. The case before names border 13, which nothing here has drawn, so
         // that fill spreads to the text.
         pc::rectangle(300, 300, 320, 320);
         pc::floodfill(310, 310, 1);
       },
       true},
      {"an image put over it",
       [] {
         // Four header bytes, then 8 rows of 4 planes with 2 bytes each, as 10 pixels need two
         // bytes per plane.
         static uint8_t image[4 + 8 * 4 * 2];
         pc::getimage(0, 0, 9, 7, image);
         pc::putimage(135, 54, image, pc::ADAPTER_COPY);
       },
       false},
      {"an image XOR-ed over it",
       [] {
         static uint8_t image[4 + 8 * 4 * 2];
         pc::getimage(0, 0, 9, 7, image);
         // The image comes from a corner where the case has drawn nothing. The text goes because
         // the area was written, whether or not its pixels change.
         pc::putimage(95, 45, image, pc::ADAPTER_XOR);
       },
       false},
      {"a line through it", [] { pc::line(90, 53, 200, 53); }, true},
      {"a thick line through it",
       [] {
         pc::setlinestyle(pc::ADAPTER_LINE_SOLID, 0, pc::ADAPTER_THICK);
         pc::line(90, 53, 200, 53);
       },
       true},
      {"a line through it twice in XOR mode",
       [] {
         // The second line undoes the first on the screen, and neither may touch the model.
         pc::setwritemode(pc::ADAPTER_XOR);
         pc::line(90, 53, 200, 53);
         pc::line(90, 53, 200, 53);
       },
       true},
      {"a focus frame round it", [] { pc::rectangle(98, 48, 141, 59); }, true},
      {"an arc through it", [] { pc::ellipse(120, 54, 0, 360, 10, 10); }, true},
      {"pixels on it", [] { pc::putpixel(100, 50, 2); }, true},
  };
  for (const drawing& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    pc::outtextxy(100, 50, "Spalt");
    ASSERT_EQ(pc::screen_text_count(), 1);
    c.draw();
    EXPECT_EQ(pc::screen_text_count(), c.stays ? 1 : 0);
  }
}

TEST_F(screen_text, text_over_a_text_replaces_it_whole_and_text_beside_it_leaves_it) {
  pc::outtextxy(100, 50, "Spalt");
  pc::outtextxy(140, 50, "breite");  // starts where "Spalt" ends
  EXPECT_EQ(texts_in_order(), (std::vector<std::string>{"Spalt", "breite"}));
  // Covers x 130 to 137, so it meets "Spalt" but stops short of "breite" at 140. Four pixels lower
  // still counts as the same line, so it is listed first by its x.
  pc::outtextxy(130, 54, "x");  // over a part of "Spalt"'s last cell only
  EXPECT_EQ(texts_in_order(), (std::vector<std::string>{"x", "breite"}));
}

// The adapter writes text in copy mode whatever the write mode (that is the
// line operations'): drawn twice in XOR mode it stays on the screen, and so
// it stays in the model, once.
TEST_F(screen_text, text_drawn_twice_in_xor_mode_stays_as_on_the_screen) {
  pc::setwritemode(pc::ADAPTER_XOR);
  pc::outtextxy(100, 50, "\xDB");
  pc::outtextxy(100, 50, "\xDB");
  // 0xDB fills its whole cell, so two XOR writes would have left colour 0 here instead of 1.
  EXPECT_TRUE(region_is(100, 50, 107, 57, 1));
  ASSERT_EQ(pc::screen_text_count(), 1);
  EXPECT_STREQ(pc::screen_text_entry(0).cp437, "\xDB");
}

TEST_F(screen_text, entries_come_in_reading_order) {
  // With bottom justification the y given is the last pixel row, so texts of both sizes can be
  // placed by their lower edge. "links" spans rows 93 to 100 and "GROSS" 89 to 104, with the same
  // middle, while "zweite" starts at 105.
  pc::settextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_BOTTOM_TEXT);
  pc::outtextxy(300, 100, "rechts");
  pc::outtextxy(10, 300, "unten");
  pc::outtextxy(10, 100, "links");
  pc::outtextxy(150, 101, "tiefer");  // one pixel lower: still the same line
  pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_HORIZ_DIR, 2);
  pc::outtextxy(500, 104, "GROSS");  // taller, its middle within the line
  pc::settextstyle(pc::ADAPTER_FONT_BITMAP, pc::ADAPTER_HORIZ_DIR, 1);
  pc::outtextxy(600, 20, "oben");
  pc::outtextxy(10, 112, "zweite");  // the next line
  EXPECT_EQ(texts_in_order(), (std::vector<std::string>{"oben", "links", "tiefer", "rechts",
                                                        "GROSS", "zweite", "unten"}));
}

TEST_F(screen_text, the_version_goes_up_with_each_change_only) {
  uint32_t v = pc::screen_text_version();
  // Moves v on after each step, so a step is judged against the one before it and the steps depend
  // on their order. The second check catches a version that goes backwards.
  auto changes = [&](const char* what, const std::function<void()>& step, bool expected) {
    step();
    const uint32_t now = pc::screen_text_version();
    EXPECT_EQ(now != v, expected) << what;
    EXPECT_GE(now, v) << what;
    v = now;
  };
  changes(
      "a text", [] { pc::outtextxy(100, 50, "Spalt"); }, true);
  changes(
      "reading it", [] { pc::screen_text_entry(pc::screen_text_count() - 1); }, false);
  changes(
      "a line through it", [] { pc::line(0, 52, 639, 52); }, false);
  changes(
      "a bar elsewhere", [] { pc::bar(300, 300, 310, 310); }, false);
  // Four pixels at the corner are enough to take the whole text. This also empties the model,
  // which the next step needs.
  changes(
      "a bar over it", [] { pc::bar(100, 50, 101, 51); }, true);
  changes(
      "a clear of an empty model", [] { pc::cleardevice(); }, false);
  changes(
      "a button",
      [] {
        pc::screen_button_added(1, {10, 10, 40, 20});
      },
      true);
  changes(
      "its label", [] { pc::screen_button_label(1, "OK", 0, 7); }, true);
  changes(
      "the same label", [] { pc::screen_button_label(1, "OK", 0, 7); }, false);
  // Only the first colour differs from the label before, so the comparison must cover the colours
  // as well as the text.
  changes(
      "greyed", [] { pc::screen_button_label(1, "OK", 8, 7); }, true);
  // Neither the button's label nor any recorded text uses byte 1 here, and the version still has
  // to go up.
  changes(
      "an own character", [] { pc::screen_text_character(1, 0x03BB); }, true);
  changes(
      "the same one again", [] { pc::screen_text_character(1, 0x03BB); }, false);
  changes(
      "the code page's back", [] { pc::screen_text_character(1, 0); }, true);
  changes(
      "pressed", [] { pc::screen_button_down(1, true); }, true);
  changes(
      "pressed again", [] { pc::screen_button_down(1, true); }, false);
  changes(
      "removed", [] { pc::screen_button_removed(1); }, true);
  changes(
      "removed again", [] { pc::screen_button_removed(1); }, false);
}

TEST_F(screen_text, the_text_comes_as_utf8_of_what_the_font_draws) {
  struct byte_case {
    const char* cp437;
    const char* utf8;
  } cases[] = {{"f\x84llt", "f\xC3\xA4llt"},
               {"\xE6m", "\xC2\xB5m"},
               {"\x8E\x99\x9A\xE1", "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F"},
               {"\xF1\xF8", "\xC2\xB1\xC2\xB0"},
               {"\x01\x7F", "\xE2\x98\xBA\xE2\x8C\x82"}};  // the font's face and house
  for (const byte_case& c : cases) {
    SetUp();
    pc::outtextxy(100, 50, c.cp437);
    EXPECT_STREQ(pc::screen_text_entry(0).utf8, c.utf8) << c.cp437;
  }
  // Every printable byte goes to UTF-8 and back through cp437_text.
  for (int byte = 0x21; byte <= 0xFF; ++byte) {
    if (byte == 0x7F) continue;
    const char one[2] = {char(byte), 0};
    // Each character replaces the one before it at (0, 0). The last table text is still at (100,
    // 50), but lower down, so entry 0 is the new character. The loop starts at 0x21 because a lone
    // space would not be recorded.
    pc::outtextxy(0, 0, one);
    uint8_t back[4] = {};
    EXPECT_EQ(pc::cp437_from_utf8(pc::screen_text_entry(0).utf8, back, 4), 1) << byte;
    EXPECT_EQ(back[0], byte);
  }
}

TEST_F(screen_text, a_long_text_is_kept_to_its_first_bytes_and_a_full_model_takes_no_more) {
  const std::string longer(pc::SCREEN_TEXT_MAX_BYTES + 20, 'x');
  pc::outtextxy(0, 0, longer.c_str());
  EXPECT_EQ(pc::screen_text_entry(0).length, pc::SCREEN_TEXT_MAX_BYTES);
  EXPECT_EQ(std::string(pc::screen_text_entry(0).utf8),
            longer.substr(0, size_t(pc::SCREEN_TEXT_MAX_BYTES)));
  pc::cleardevice();
  // Side by side in rows of eight-pixel cells, each its own text.
  for (int i = 0; i < pc::SCREEN_TEXT_TEXTS + 5; ++i)
    pc::outtextxy(int16_t(i % 80 * 8), int16_t(i / 80 * 8), "a");
  // The last five texts find no room and are dropped.
  EXPECT_EQ(pc::screen_text_count(), pc::SCREEN_TEXT_TEXTS);
  // Rows 0 to 7 hold the first 80 texts, so this takes exactly those, and "b" then adds one.
  pc::bar(0, 0, 639, 7);  // room again
  pc::outtextxy(0, 0, "b");
  EXPECT_EQ(pc::screen_text_count(), pc::SCREEN_TEXT_TEXTS - 80 + 1);
}

TEST_F(screen_text, the_json_escapes_and_is_written_whole_or_not_at_all) {
  pc::setcolor(14);
  pc::outtextxy(10, 20, "\"a\\b\" f\x84llt");
  pc::screen_button_added(3, {100, 200, 164, 224});
  pc::screen_button_label(3, "WEITER", 0, 7);
  pc::screen_button_down(3, true);
  // The text is 11 cells wide, 88 pixels: byte 0x84 is one cell although it becomes two bytes of
  // UTF-8. The button's sizes count both edges, 164 - 100 + 1 = 65 and 224 - 200 + 1 = 25.
  const std::string expected =
      "[{\"kind\":\"text\",\"text\":\"\\\"a\\\\b\\\" f\xC3\xA4llt\",\"x\":10,\"y\":20,\"w\":88,"
      "\"h\":8,\"colour\":14},"
      "{\"kind\":\"button\",\"handle\":3,\"text\":\"WEITER\",\"x\":100,\"y\":200,\"w\":65,"
      "\"h\":25,\"colour\":0,\"down\":true,\"greyed\":false}]";
  EXPECT_EQ(json(), expected);

  // Exactly enough, one byte short, none at all.
  const int32_t needed = int32_t(expected.size() + 1);
  std::vector<char> out(expected.size() + 1, 'z');
  EXPECT_EQ(pc::screen_text_json(out.data(), needed), needed);
  EXPECT_EQ(std::string(out.data()), expected);
  // A buffer that is too small still gets the full size as the answer, so a caller can make room
  // and ask again. It is left holding an empty string, not a cut-off one.
  EXPECT_EQ(pc::screen_text_json(out.data(), needed - 1), needed);
  EXPECT_EQ(out[0], '\0');
  EXPECT_EQ(pc::screen_text_json(nullptr, 0), needed);

  pc::screen_text_reset();
  EXPECT_EQ(json(), "[]");
}

TEST_F(screen_text, a_full_model_fits_the_largest_json) {
  const std::string worst(pc::SCREEN_TEXT_MAX_BYTES, '"');
  // Written straight to the model, because drawing would clip these coordinates to the screen.
  // Each box is one row high on a row of its own, so that no text replaces another and the model
  // really fills up.
  for (int i = 0; i < pc::SCREEN_TEXT_TEXTS; ++i)
    pc::screen_text_written({-32768, int16_t(-32768 + i), 32767, int16_t(-32768 + i)}, 255,
                            worst.c_str(), int(worst.size()));
  const std::string widest(pc::SCREEN_TEXT_MAX_BYTES, '\xDB');  // three bytes of UTF-8 each
  for (int16_t h = 1; h <= pc::SCREEN_TEXT_BUTTONS; ++h) {
    pc::screen_button_added(h, {-32768, -32768, 32767, 32767});
    pc::screen_button_label(h, widest.c_str(), 255, 255);
  }
  // With no buffer the call only reports the size needed, terminating zero included.
  EXPECT_LE(pc::screen_text_json(nullptr, 0), pc::SCREEN_TEXT_JSON_MAX);
}

}  // namespace
