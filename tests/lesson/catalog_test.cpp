// SPDX-License-Identifier: GPL-2.0-or-later
// The lesson's catalogs against the lesson: every text it writes has its
// translation, each English panel line fits where the German one stands,
// and the English screen shows where it must.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <tarvelin/locale.h>
#include "lesson_stage.h"

extern const pc::text_domain lesson_title_texts;

namespace {

std::vector<const char*> screen_texts() {
  std::vector<const char*> texts = {credit_line_1, credit_line_2, weiter_label, exit_label,
                                    intensity_label};
  for (const lesson_scene& scene : lesson_scenes)
    for (int i = 0; scene.texts[i] != nullptr; ++i) texts.push_back(scene.texts[i]);
  return texts;
}

bool blank(const char* text) { return std::strspn(text, " ") == std::strlen(text); }

size_t visible_length(const char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

TEST(catalogs, translate_every_text_the_lesson_writes) {
  for (const char* text : screen_texts()) {
    SCOPED_TRACE(text);
    if (blank(text)) continue;
    EXPECT_NE(pc::text_find(lesson_screen_texts, "en", text), nullptr);
  }
  for (int i = 0; console_messages[i] != nullptr; ++i) {
    SCOPED_TRACE(console_messages[i]);
    EXPECT_NE(pc::text_find(lesson_console_texts, "de", console_messages[i]), nullptr);
  }
}

// A msgid that no longer stands in the program would be a translation lost.
TEST(catalogs, hold_only_texts_the_lesson_writes) {
  const struct {
    const pc::text_domain* domain;
    std::vector<const char*> used;
  } domains[] = {
      {&lesson_screen_texts, screen_texts()},
      {&lesson_console_texts, {console_messages, console_messages + 4}},
  };
  for (const auto& d : domains) {
    ASSERT_EQ(d.domain->count, 1);
    const pc::text_catalog& catalog = d.domain->catalogs[0];
    for (int16_t i = 0; i < catalog.count; ++i) {
      SCOPED_TRACE(catalog.entries[i].msgid);
      bool used = false;
      for (const char* text : d.used) used |= std::strcmp(text, catalog.entries[i].msgid) == 0;
      EXPECT_TRUE(used);
    }
  }
}

// The German help says what the English one says, in the same columns.
TEST(catalogs, german_console_texts_keep_the_options_and_lines) {
  for (int i = 0; console_messages[i] != nullptr; ++i) {
    const std::string english = console_messages[i];
    const std::string german = pc::text_lookup(lesson_console_texts, english.c_str());
    SCOPED_TRACE(german);
    auto options = [](const std::string& s) {
      std::string found;
      for (size_t at = s.find('/'); at != std::string::npos; at = s.find('/', at + 1))
        found += s.substr(at, 2);
      return found;
    };
    EXPECT_EQ(options(german), options(english));
    EXPECT_EQ(german.find_first_not_of('\n'), english.find_first_not_of('\n'));
    EXPECT_EQ(german.back(), '\n');
  }
  for (const char* help : {console_messages[1], console_messages[2]}) {
    const std::string german = pc::text_find(lesson_console_texts, "de", help);
    EXPECT_EQ(german.find(" : "), std::string(help).find(" : ")) << german;
  }
}

// The columns a panel gives its text lines: from 12 pixels inside its left
// edge to 3 inside its right, and left of the button's column where a line
// reaches down to the button's rows.
struct panel_lines {
  int text_left, face_right, button_left, button_top, line_bottom_0;
};

panel_lines lines_of_panel(const lesson_scene& scene) {
  const int x0 = _gdevx(scene.left), x1 = _gdevx(scene.right);
  const int y0 = _gdevy(scene.top), y1 = _gdevy(scene.bottom);
  return {x0 + 12, x1 - 3, x1 - 3 - 70, y1 - 3 - 30, y0 + 3 + 20};
}

TEST(catalogs, english_lines_fit_their_panels) {
  pc::locale_set_languages("");
  stage_lesson(1);
  for (int s = 0; s < 4; ++s) {
    const lesson_scene& scene = lesson_scenes[s];
    SCOPED_TRACE("scene " + std::to_string(s + 1));
    if (scene.prepare != nullptr) scene.prepare();
    const panel_lines p = lines_of_panel(scene);
    for (int i = 0; scene.texts[i] != nullptr; ++i) {
      const char* german = scene.texts[i];
      const char* english = pc::text_find(lesson_screen_texts, "en", german);
      if (english == nullptr) continue;  // a blank line
      SCOPED_TRACE(english);
      const int bottom = p.line_bottom_0 + 10 * i;
      const int right = bottom >= p.button_top ? p.button_left : p.face_right;
      // Where the German line already reaches under the button, the
      // English one reaches no further.
      const int german_end = p.text_left + 8 * int(visible_length(german));
      const int limit = german_end > right ? german_end : right;
      EXPECT_LE(p.text_left + 8 * int(visible_length(english)), limit);
      EXPECT_LE(p.text_left + 8 * int(std::strlen(english)), p.face_right);
    }
  }
  // The top lines, beside no panel: inside the screen.
  pc::locale_set_languages("en");
  for (const char* line : {credit_line_1, credit_line_2}) EXPECT_LE(std::strlen(tr(line)), 47u);
  pc::locale_set_languages("");
}

// Scene 1's panel in English beside German: the longer title, the shorter
// button label, "EXIT" as it was.
struct panel_look {
  int title_tail_ink;   // beyond the German title's 16 characters
  int label_flank_ink;  // the outer columns of a six-letter label
  std::vector<uint8_t> exit_button;
};
panel_look seen;

int16_t look_at_panel() {
  const panel_lines p = lines_of_panel(lesson_scenes[0]);
  const int title_end = p.text_left + 16 * 8;
  seen.title_tail_ink =
      count_color(title_end, p.line_bottom_0 - 7, title_end + 5 * 8 - 1, p.line_bottom_0, BLACK);
  const screen_point w = weiter_centre();
  seen.label_flank_ink = count_color(w.x - 24, w.y - 4, w.x - 17, w.y + 4, BLACK) +
                         count_color(w.x + 16, w.y - 4, w.x + 23, w.y + 4, BLACK);
  seen.exit_button.clear();
  for (int y = 450; y <= 474; ++y)
    for (int x = 12; x <= 87; ++x) seen.exit_button.push_back(px(x, y));
  return -1;
}

TEST(catalogs, english_scene_1_shows_its_title_and_button) {
  panel_look looks[2];
  const char* languages[] = {"de", "en"};
  for (int l = 0; l < 2; ++l) {
    pc::locale_set_languages(languages[l]);
    stage_lesson(0);
    const lesson_scene& scene = lesson_scenes[0];
    show_panel(scene.left, scene.top, scene.right, scene.bottom, scene.texts, look_at_panel);
    looks[l] = seen;
  }
  pc::locale_set_languages("");
  EXPECT_EQ(looks[0].title_tail_ink, 0);    // "BEUGUNG AM SPALT"
  EXPECT_GT(looks[1].title_tail_ink, 20);   // "DIFFRACTION AT A SLIT"
  EXPECT_GT(looks[0].label_flank_ink, 10);  // "WEITER"
  EXPECT_EQ(looks[1].label_flank_ink, 0);   // "NEXT"
  EXPECT_EQ(looks[0].exit_button, looks[1].exit_button);
}

// The window's title (UTF-8, in main.cpp): as the desktop entry's.
TEST(catalogs, the_window_title_follows_the_language) {
  EXPECT_STREQ(pc::text_lookup(lesson_title_texts, "Beugung am Spalt"), "Beugung am Spalt");
  pc::locale_set_languages("en");
  EXPECT_STREQ(pc::text_lookup(lesson_title_texts, "Beugung am Spalt"), "Diffraction at a slit");
  pc::locale_set_languages("");
}

}  // namespace
