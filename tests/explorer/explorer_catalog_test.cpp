// SPDX-License-Identifier: GPL-2.0-or-later
// The explorer's catalogs against the explorer: every text its code marks
// has its English and the catalogs hold no other, the English screen keeps
// each text where the German one stands, numbers in English take a point,
// and the help, the messages and the window title speak English.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <tarvelin/locale.h>
#include <tarvelin/screen_text.h>
#include "explorer_stage.h"
#include "texts.h"

namespace {

namespace fs = std::filesystem;

// Every test leaves the languages as the tests run: none, the C locale.
class explorer_catalog : public ::testing::Test {
 protected:
  void TearDown() override { pc::locale_set_languages(""); }
};

// --- the msgids the code marks ----------------------------------------------------

// The contents of the string literal that opens at src[at] (a quote), with
// the literals that follow it joined, as the compiler reads them.
std::string literal_at(const std::string& src, size_t at) {
  std::string out;
  while (at < src.size() && src[at] == '"') {
    for (++at; at < src.size() && src[at] != '"'; ++at) {
      if (src[at] != '\\') {
        out += src[at];
        continue;
      }
      const char e = src[++at];
      if (e == 'x') {
        unsigned v = 0;
        while (at + 1 < src.size() && std::isxdigit(static_cast<unsigned char>(src[at + 1])))
          v = v * 16 + unsigned(std::stoi(std::string(1, src[++at]), nullptr, 16));
        out += char(v);
      } else if (e == 'u') {
        const unsigned cp = unsigned(std::stoul(src.substr(at + 1, 4), nullptr, 16));
        at += 4;
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
      } else {
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      }
    }
    ++at;
    while (at < src.size() && std::isspace(static_cast<unsigned char>(src[at]))) ++at;
  }
  return out;
}

struct marked_texts {
  std::vector<std::string> screen, console;
};

// The literals given to explorer_tr and explorer_tr_console, and those
// marked N_: the settings' (explorer/settings/settings.cpp) are console
// texts, the others screen texts. SETTINGS_HELP is the one by name.
marked_texts texts_in_code() {
  marked_texts found;
  found.console.push_back(SETTINGS_HELP);
  const fs::path root = fs::path(BEUGUNG_SOURCE_DIR) / "explorer";
  for (const fs::path& dir : {root, root / "settings"}) {
    for (const fs::directory_entry& f : fs::directory_iterator(dir)) {
      if (f.path().extension() != ".cpp") continue;
      std::ifstream in(f.path());
      const std::string src(std::istreambuf_iterator<char>(in), {});
      const bool settings = f.path().filename() == "settings.cpp";
      const std::pair<const char*, int> calls[] = {
          {"explorer_tr(", 0}, {"explorer_tr_console(", 1}, {"N_(", settings ? 1 : 0}};
      for (const auto& [call, console] : calls)
        for (size_t at = src.find(call); at != std::string::npos; at = src.find(call, at + 1)) {
          if (at > 0 &&
              (std::isalnum(static_cast<unsigned char>(src[at - 1])) || src[at - 1] == '_'))
            continue;
          size_t quote = at + std::strlen(call);
          while (std::isspace(static_cast<unsigned char>(src[quote]))) ++quote;
          // A call with a variable (explorer_tr(TITLE)) takes a marked text.
          if (src[quote] == '"')
            (console ? found.console : found.screen).push_back(literal_at(src, quote));
        }
    }
  }
  return found;
}

TEST_F(explorer_catalog, translate_every_text_the_code_marks_and_no_other) {
  const marked_texts marked = texts_in_code();
  // The scan finds what it must: a row name, the help, a range.
  EXPECT_GT(marked.screen.size(), 40u);
  EXPECT_GT(marked.console.size(), 12u);
  const struct {
    const pc::text_domain* domain;
    const std::vector<std::string>* used;
  } domains[] = {{&explorer_screen_texts, &marked.screen},
                 {&explorer_console_texts, &marked.console}};
  for (const auto& d : domains) {
    for (const std::string& text : *d.used) {
      SCOPED_TRACE(text);
      EXPECT_NE(pc::text_find(*d.domain, "en", text.c_str()), nullptr);
    }
    ASSERT_EQ(d.domain->count, 1);
    const pc::text_catalog& catalog = d.domain->catalogs[0];
    for (int16_t i = 0; i < catalog.count; ++i) {
      SCOPED_TRACE(catalog.entries[i].msgid);
      bool used = false;
      for (const std::string& text : *d.used) used |= text == catalog.entries[i].msgid;
      EXPECT_TRUE(used) << "a translation of a text the explorer no longer writes";
    }
  }
}

// Where a pattern has places, its English has the same ones; the screen's
// named characters stay named.
TEST_F(explorer_catalog, english_keeps_the_places_and_characters_of_each_text) {
  for (const pc::text_domain* domain : {&explorer_screen_texts, &explorer_console_texts}) {
    const pc::text_catalog& catalog = domain->catalogs[0];
    for (int16_t i = 0; i < catalog.count; ++i) {
      const std::string german = catalog.entries[i].msgid, english = catalog.entries[i].msgstr;
      SCOPED_TRACE(german);
      for (const char* place :
           {"{1}", "{2}", "{3}", "{4}", "{lambda}", "{theta}", "{_0}", "{_N}", "{<-}", "{->}"})
        EXPECT_EQ(german.find(place) == std::string::npos, english.find(place) == std::string::npos)
            << place;
      EXPECT_EQ(german.back() == '\n', english.back() == '\n');
    }
  }
}

// --- the English screen ------------------------------------------------------------

// The rows' names and values have their columns: 10 and 11 characters.
TEST_F(explorer_catalog, row_names_and_values_fit_their_columns) {
  pc::locale_set_languages("en");
  struct column {
    std::vector<const char*> texts;
    size_t most;
  };
  const column columns[] = {
      {{"Anordnung", "Spalt b", "Abstand g", "Spalte K", "Licht {lambda}", "Quellen N", "Schirm L",
        "Winkel {theta}", "Ordnung m", "Belichtung", "Bereich"},
       10},
      {{"Spalt", "Doppelspalt", "Gitter", "wei\xE1", "normal", "lang"}, 11},
  };
  for (const column& c : columns)
    for (const char* german : c.texts) {
      SCOPED_TRACE(german);
      EXPECT_LE(explorer_tr(german).size(), c.most);
    }
}

// The explorer started with the words given, in the languages given.
void stage_with(const std::vector<const char*>& words, const char* languages) {
  pc::locale_set_languages(languages);
  reset_everything();
  explorer_reset_state();
  std::string error;
  ASSERT_TRUE(apply_setting_words(int(words.size()), words.data(), &explorer.set, &error)) << error;
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  explorer_start();
}

// The screen's texts by the panel and the row they stand in: how far right
// the row's texts reach, and the row's texts joined.
struct screen_row {
  int left = 640, right = -1;
  int pieces = 0;  // texts: a row's are split at the program's own characters
  std::string text;
};
using screen_rows = std::map<std::pair<int, int>, screen_row>;

int panel_of(const pc::screen_text_box& b) {
  for (size_t i = 0; i < std::size(PANELS); ++i)
    if (b.x0 >= PANELS[i].x0 && b.x0 <= PANELS[i].x1 && b.y0 >= PANELS[i].y0 &&
        b.y0 <= PANELS[i].y1)
      return int(i);
  return -1;
}

screen_rows rows_on_screen() {
  screen_rows rows;
  for (int i = 0; i < pc::screen_text_count(); ++i) {
    const pc::screen_text_item e = pc::screen_text_entry(i);
    if (e.kind != pc::SCREEN_TEXT) continue;
    // The rows of settings have two columns, the title panel two parts.
    const int panel = panel_of(e.box);
    const int part = (panel == 3 && e.box.x0 >= 94) || (panel == 0 && e.box.x0 >= 250);
    screen_row& r = rows[{panel * 2 + part, e.box.y1}];
    r.left = std::min(r.left, int(e.box.x0));
    r.right = std::max(r.right, int(e.box.x1));
    r.text += e.cp437;
    ++r.pieces;
  }
  return rows;
}

// The right edge each kind of row may reach: its panel's face, the names'
// and the values' columns, the title short of the keys.
int limit_of(int panel_part, const screen_rows& rows, int y) {
  const int panel = panel_part / 2, part = panel_part % 2;
  if (panel == 3) return part == 0 ? 93 : 185;
  if (panel == 0 && part == 0) {
    const auto keys = rows.find({1, y});
    return keys == rows.end() ? PANELS[0].x1 - 3 : keys->second.left - 9;
  }
  if (panel == 0) return EXIT_BOX.x0 - 1;
  return PANELS[panel].x1 - 3;
}

const std::vector<std::vector<const char*>> SETTINGS_SHOWN = {
    {},
    {"b=3.3", "lambda=550", "theta=14", "N=3"},
    {"anordnung=doppelspalt", "g=10", "b=2", "theta=-90", "m=20", "L=10"},
    {"anordnung=gitter", "K=20", "g=4", "b=1", "lambda=weiss", "bereich=45", "belichtung=lang",
     "theta=8"},
    {"anordnung=gitter", "K=100", "g=500", "b=0.1", "lambda=380", "N=200", "theta=89.5", "m=20"},
    {"anordnung=doppelspalt", "g=9.9", "b=4.5", "lambda=weiss", "theta=-45.5", "m=11"},
    {"b=0.3", "lambda=750", "theta=-60"},
    {"anordnung=gitter", "g=0.7", "b=0.3", "lambda=700", "theta=-89.99"},
    {"anordnung=doppelspalt", "g=5", "b=2", "N=1", "theta=0.01"},
};

// Each English row stays in its place where the German one does, and
// reaches no further than the German where that already reaches beyond.
TEST_F(explorer_catalog, english_texts_stay_where_the_german_ones_stand) {
  for (const std::vector<const char*>& words : SETTINGS_SHOWN) {
    std::string shown;
    for (const char* w : words) shown += std::string(w) + " ";
    SCOPED_TRACE(shown);
    stage_with(words, "de");
    const screen_rows german = rows_on_screen();
    stage_with(words, "en");
    const screen_rows english = rows_on_screen();
    // A text written over by its neighbour leaves the screen's text: each
    // German row stands in English too, all its pieces.
    for (const auto& [where, row] : german) {
      SCOPED_TRACE(row.text);
      const auto e = english.find(where);
      if (e == english.end()) {
        ADD_FAILURE() << "gone in English";
        continue;
      }
      EXPECT_EQ(e->second.pieces, row.pieces) << e->second.text;
    }
    for (const auto& [where, row] : english) {
      SCOPED_TRACE(row.text);
      EXPECT_GE(where.first, 0) << "outside every panel";
      // A German line that reaches into the next panel is covered there:
      // the English one is measured against it only where it stands.
      const auto g = german.find(where);
      if (g == german.end()) continue;
      EXPECT_LE(row.right, std::max(limit_of(where.first, english, where.second), g->second.right));
    }
  }
}

// The texts read in English: the title, a readout, the legend, and the
// numbers with a point, where German has its comma.
TEST_F(explorer_catalog, the_english_screen_reads_english_with_decimal_points) {
  const struct {
    const char* languages;
    std::vector<const char*> expected;
  } table[] = {
      {"de",
       {"Beugung \xC4 Experimentierfeld", "|Fehlt: 5 (g/b=2,5)|",
        "Summe von N = 1 Quellen je Spalt|", "|5,00 \xE6m|"}},
      {"", {"Beugung \xC4 Experimentierfeld", "(g/b=2,5)", "Summe von N = 1 Quellen"}},
      {"en",
       {"Diffraction \xC4 Explorer", "|Missing: 5 (g/b=2.5)|", "Sum of N = 1 sources per slit|",
        "|5.00 \xE6m|", "|Main maxima sin\x02 = m\x01/g|", "|Spacing g|"}},
      {"fr:en", {"Diffraction \xC4 Explorer", "(g/b=2.5)"}},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.languages);
    stage_with(SETTINGS_SHOWN.back(), c.languages);
    std::string all = "|";
    for (const auto& [where, row] : rows_on_screen()) all += row.text + "|";
    for (const char* text : c.expected)
      EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
  }
}

TEST_F(explorer_catalog, numbers_take_the_languages_decimal_separator) {
  const struct {
    const char* languages;
    const char *half, *small, *zero;
  } table[] = {
      {"", "1234,50", "0,0472", "0,00"},      {"de", "1234,50", "0,0472", "0,00"},
      {"en", "1234.50", "0.0472", "0.00"},    {"en_GB:de", "1234.50", "0.0472", "0.00"},
      {"de:en", "1234,50", "0,0472", "0,00"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.languages);
    pc::locale_set_languages(c.languages);
    EXPECT_EQ(german_number(1234.5, 2), c.half);
    EXPECT_EQ(german_significant(0.04721, 3, 0), c.small);
    EXPECT_EQ(german_number(-0.004, 2), c.zero);
  }
}

// --- the console and the window --------------------------------------------------

// The names of the settings at the start of the help's lines, as typed.
std::vector<std::string> setting_lines(const std::string& help) {
  std::vector<std::string> names;
  for (size_t at = help.find("\n  "); at != std::string::npos; at = help.find("\n  ", at + 1))
    names.push_back(help.substr(at + 3, help.find(' ', at + 3) - at - 3));
  return names;
}

TEST_F(explorer_catalog, the_english_help_names_the_settings_as_they_are_typed) {
  const std::string german = explorer_tr_console(SETTINGS_HELP);
  EXPECT_EQ(german, SETTINGS_HELP);
  pc::locale_set_languages("en");
  const std::string english = explorer_tr_console(SETTINGS_HELP);
  EXPECT_NE(english.find("Usage: beugung-explorer [NAME=VALUE ...]"), std::string::npos);
  EXPECT_EQ(setting_lines(english), setting_lines(german));
  EXPECT_EQ(setting_lines(german).size(), 11u);
  // The German words explained, and the example as it is typed.
  for (const char* word :
       {"anordnung (arrangement)", "gitter (grating)", "weiss (white)", "lang (long)",
        "bereich (range)", "beugung-explorer anordnung=gitter g=2 b=0.5 lambda=633 L=1\n"})
    EXPECT_NE(english.find(word), std::string::npos) << word;
  EXPECT_EQ(english.find("Spalt"), std::string::npos);
}

TEST_F(explorer_catalog, english_messages_name_the_word_and_the_range) {
  const struct {
    std::vector<const char*> words;
    const char* says;
  } table[] = {
      {{"b=0.05"},
       "beugung-explorer: \"b=0.05\": b is the slit width in \xC2\xB5m, from 0.1 to 100.\n"},
      {{"lambda=379"},
       "\"lambda=379\": lambda is the wavelength in nm, a whole number from 380 to "
       "750, or weiss (white).\n"},
      {{"belichtung=kurz"}, "belichtung is normal or lang (long).\n"},
      {{"farbe=rot"},
       "beugung-explorer: \"farbe=rot\" is not a setting. Settings are NAME=VALUE; "
       "/h lists them.\n"},
      {{"anordnung=gitter", "g=1", "b=2"},
       "beugung-explorer: g = 1 \xC2\xB5m is not greater than b = 2 \xC2\xB5m: the slits would "
       "overlap.\n"},
  };
  pc::locale_set_languages("en");
  for (const auto& c : table) {
    SCOPED_TRACE(c.says);
    explorer_settings s;
    std::string error;
    EXPECT_FALSE(apply_setting_words(int(c.words.size()), c.words.data(), &s, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST_F(explorer_catalog, the_window_title_follows_the_language) {
  EXPECT_EQ(explorer_tr_console("Beugung \u2013 Experimentierfeld"),
            "Beugung \u2013 Experimentierfeld");
  pc::locale_set_languages("en");
  EXPECT_EQ(explorer_tr_console("Beugung \u2013 Experimentierfeld"), "Diffraction \u2013 Explorer");
}

}  // namespace
