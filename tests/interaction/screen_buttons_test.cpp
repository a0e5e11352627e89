// SPDX-License-Identifier: GPL-2.0-or-later
// The buttons in the model of the screen's text: added with their box,
// labelled, pressed and released as the screen shows them, removed.
#include <string>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/screen_text.h>
#include "interaction/button_fixture.h"

namespace {

// (IN_X, IN_Y) lies inside the box, so a press there hits the button.
constexpr int X1 = 100, Y1 = 50, X2 = 164, Y2 = 74;
constexpr int IN_X = 120, IN_Y = 60;

// The entries as "kind:text" (a button "button:LABEL" or, pressed, "button:LABEL:down").
std::vector<std::string> model() {
  // Entries are taken in index order, so each comparison with this list also checks the reading
  // order. Box, handle and colour are left out.
  std::vector<std::string> out;
  for (int i = 0; i < pc::screen_text_count(); ++i) {
    const pc::screen_text_item e = pc::screen_text_entry(i);
    std::string s = e.kind == pc::SCREEN_BUTTON ? "button:" : "text:";
    s += e.utf8;
    if (e.down) s += ":down";
    out.push_back(s);
  }
  return out;
}

using entries = std::vector<std::string>;

// A label belongs to its button's entry: setting one must neither add a text entry nor, when set
// again, leave the old label behind.
TEST_F(buttons_on, a_button_is_added_with_its_whole_box_and_its_label_as_one_entry) {
  const int16_t h = define_button(X1, Y1, X2, Y2);
  ASSERT_EQ(pc::screen_text_count(), 1);
  pc::screen_text_item e = pc::screen_text_entry(0);
  EXPECT_EQ(e.kind, pc::SCREEN_BUTTON);
  EXPECT_EQ(e.handle, h);
  EXPECT_EQ(e.box.x0, X1);
  EXPECT_EQ(e.box.y0, Y1);
  EXPECT_EQ(e.box.x1, X2);
  EXPECT_EQ(e.box.y1, Y2);
  EXPECT_STREQ(e.utf8, "");

  button_label(h, FACE, "WEITER", 0, 14);
  EXPECT_GT(count_color(X1, Y1, X2, Y2, 14), 20) << "the label is drawn";
  EXPECT_EQ(model(), (entries{"button:WEITER"})) << "its text is not a text of its own";
  // e is a copy taken before the label was set, so the entry has to be read again.
  e = pc::screen_text_entry(0);
  EXPECT_EQ(e.colour, 14);
  // The label comes in the PC's code page, where 0x84 is an a with two dots; the model holds the
  // same letter in UTF-8 as C3 A4.
  button_label(h, FACE, "Z\x84hlen", 0, 14);
  EXPECT_EQ(model(), (entries{"button:Z\xC3\xA4hlen"}));
}

TEST_F(buttons_on, pressed_and_released_as_drawn_and_removed_with_what_lay_under_it) {
  const int16_t h = define_button(X1, Y1, X2, Y2);
  button_label(h, FACE, "OK", 0, BLACK);
  mouse_at(IN_X, IN_Y);
  mouse_at(IN_X, IN_Y, 1);
  EXPECT_EQ(model(), (entries{"button:OK:down"}));
  mouse_at(IN_X, IN_Y, 0);
  EXPECT_EQ(model(), (entries{"button:OK"}));

  // Pressed while drawing is frozen: the model follows the screen, at the resume.
  button_freeze(1);
  // The press is taken in during the freeze, but the model may show it only once the resume has
  // drawn it.
  mouse_at(IN_X, IN_Y, 1);
  EXPECT_EQ(model(), (entries{"button:OK"}));
  button_freeze(0);
  EXPECT_EQ(model(), (entries{"button:OK:down"}));
  mouse_at(300, 300, 1);  // dragged off: drawn up again
  EXPECT_EQ(model(), (entries{"button:OK"}));

  gcolor(BLACK);
  gtextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_TOP_TEXT);
  // With left and top justification the text starts at (161, 66), inside the box that ends at
  // (164, 74). The second text starts 80 pixels right of the box and must outlive the button.
  gtextxy(float(X2 - 3), float(Y2 - 8), "darauf");  // over its right edge
  gtextxy(float(X2 + 80), float(Y2 - 8), "weiter weg");
  button_freeze(1);
  // Removal under a freeze is delayed in the same way: all three entries stay until the resume,
  // then the button goes together with the text that overlapped it.
  button_remove(h, 0);
  EXPECT_EQ(model(), (entries{"button:OK", "text:darauf", "text:weiter weg"}));
  button_freeze(0);
  EXPECT_EQ(model(), (entries{"text:weiter weg"}));
}

// Entries read from top to bottom and, within a row, from left to right, whatever the order of
// creation. The texts ending at y = 70 share a row with the buttons spanning 60 to 72.
TEST_F(buttons_on, buttons_and_texts_read_in_one_order) {
  gcolor(BLACK);
  gtextjustify(pc::ADAPTER_LEFT_TEXT, pc::ADAPTER_BOTTOM_TEXT);
  gtextxy(10, 70, "Spalt");
  gtextxy(60, 70, "2,0 \xE6m");
  // Defined and listed by creation, + would come before -; its x of 220 against 190 must put it
  // second.
  const int16_t plus = define_button(220, 60, 244, 72);
  const int16_t minus = define_button(190, 60, 214, 72);
  button_label(minus, FACE, "-", 1, BLACK);
  button_label(plus, FACE, "+", 1, BLACK);
  const int16_t below = define_button(10, 100, 74, 124);
  button_label(below, FACE, "EXIT", 0, BLACK);
  gtextxy(10, 40, "Einstellungen");
  EXPECT_EQ(model(), (entries{"text:Einstellungen", "text:Spalt", "text:2,0 \xC2\xB5m", "button:-",
                              "button:+", "button:EXIT"}));
}

TEST_F(fresh_system, a_new_start_of_the_buttons_forgets_the_old_ones) {
  start_buttons(4);
  define_button(X1, Y1, X2, Y2);
  define_button(X1, Y1 + 100, X2, Y2 + 100);
  // Two entries must exist first, or the count of zero after the restart would prove nothing.
  ASSERT_EQ(pc::screen_text_count(), 2);
  start_buttons(1);  // ginit anew, then button_init with fewer
  EXPECT_EQ(pc::screen_text_count(), 0);
}

}  // namespace
