// SPDX-License-Identifier: GPL-2.0-or-later
// The lesson's texts byte for byte, written here in UTF-8 and converted to
// code page 437, so that a wrong escape in the program's tables shows.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lesson.h"
#include "support/test_support.h"

namespace {

// The four umlauts the lesson uses, UTF-8 to code page 437.
std::string cp437(const std::string& utf8) {
  // Each key is two bytes long in UTF-8 and becomes one byte, so "fällt" goes in as 6 bytes and
  // comes out as 5.
  const struct {
    const char* utf8;
    char cp437;
  } map[] = {{"\u00e4", '\x84'}, {"\u00f6", '\x94'}, {"\u00c4", '\x8E'}, {"\u00fc", '\x81'}};
  std::string out;
  // The step is left to the body: a mapped umlaut moves i by its two bytes, anything else by one.
  for (size_t i = 0; i < utf8.size();) {
    bool mapped = false;
    for (const auto& m : map)
      if (utf8.compare(i, std::strlen(m.utf8), m.utf8) == 0) {
        out += m.cp437;
        i += std::strlen(m.utf8);
        mapped = true;
        break;
      }
    // An umlaut missing from the map passes through as its UTF-8 bytes, and the comparison with
    // the table then fails.
    if (!mapped) out += utf8[i++];
  }
  return out;
}

// The table must end with a null pointer, the only thing that stops the loop.
std::vector<std::string> lines_of(const char* const* table) {
  std::vector<std::string> lines;
  for (int i = 0; table[i] != nullptr; ++i) lines.emplace_back(table[i]);
  return lines;
}

// The parameter is a copy, so the lines are converted in place without touching the caller's.
std::vector<std::string> cp437_lines(std::vector<std::string> utf8) {
  for (std::string& line : utf8) line = cp437(line);
  return utf8;
}

TEST(panel_texts, tables_byte_for_byte) {
  const struct {
    const char* const* table;
    std::vector<std::string> expected;
  } scenes[] = {
      {panel_texts_1,
       {"BEUGUNG AM SPALT", "****************", " ", "Monochromatisches Licht fällt",
        "auf einen Spalt, dessen Weite ", "in der Grössenordnung der", "Wellenlänge liegt."}},
      {panel_texts_2,
       {"PRINZIP VON HUYGHENS", "********************", " ", "Nach dem Prinzip von Huyghens",
        "wirkt jeder Punkt des Spaltes", "als sekundäres  Wellenzentrum;", "er ist Ursprung einer",
        "KUGELWELLE.", "Das Licht breitet sich also", "in alle Richtungen aus. "}},
      {panel_texts_3,
       {"INTERFERENZ", "***********", " ", "Die Kreislinien entsprechen den",
        "Maxima der Kugelwellen zu einem", "bestimmten Zeitpunkt.  Dort, wo",
        "sich die  Wellenberge schneiden,", "sind die Wellen in Phase und es",
        "bilden sich Intensitätsmaxima."}},
      {panel_texts_4,
       {"INTENSITÄT", "**********", " ", "Auf  dem  Schirm  entsteht",
        "eine Intensitätsverteilung,", "wie sie hinter dem  Schirm", "aufgezeichnet ist."}},
  };
  // Counted apart from the expected lines, so a line lost from both the table and the list still
  // shows.
  const size_t counts[] = {7, 10, 9, 7};
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE("scene " + std::to_string(s + 1));
    const std::vector<std::string> lines = lines_of(scenes[s].table);
    EXPECT_EQ(lines.size(), counts[s]);
    EXPECT_EQ(lines, cp437_lines(scenes[s].expected));
  }
  // The escapes in the program, spelled out once.
  EXPECT_STREQ(panel_texts_2[5], "als sekund\x84res  Wellenzentrum;");
  // This literal does not go through cp437, so a wrong entry in the map cannot hide a wrong table.
  // The escape stops before T, which is no hex digit; a letter from A to F would be taken into it.
  EXPECT_STREQ(panel_texts_4[0], "INTENSIT\x8ET");
}

TEST(panel_texts, credit_lines_fit_the_screen_top) {
  for (const char* line : {credit_line_1, credit_line_2}) {
    SCOPED_TRACE(line);
    EXPECT_GT(std::strlen(line), 0u);
    // strlen counts bytes, which are columns only while each character is one byte. The first line
    // has 41.
    EXPECT_LE(std::strlen(line), 47u);
  }
  EXPECT_STREQ(credit_line_1, "Beugung monochromatischen Lichts am Spalt");
}

TEST(scene_state, starts_at_the_program_values) {
  const wave_state w;
  // The four fronts are 4.5 apart, with the last element furthest back: -20, -15.5, -11, -6.5.
  // Floats hold these values exactly, so plain equality is enough.
  EXPECT_EQ(w.front_x[0], -15.5f);
  EXPECT_EQ(w.front_x[1], -11.0f);
  EXPECT_EQ(w.front_x[2], -6.5f);
  EXPECT_EQ(w.front_x[3], -20.0f);
  EXPECT_EQ(w.huygens_step, 0);
  EXPECT_EQ(w.huygens_source, 0);
  EXPECT_EQ(w.arc_count, 0);
  // The float next above 25, not 25: the curve's parameter never meets 0.
  EXPECT_EQ(double(w.intensity_s), 25.0 + std::ldexp(1.0, -19));
  // Floats from 16 to 32 lie 2^-19 apart, as 23 fraction bits follow a leading 2^4. The next one
  // above 25 is therefore the same number as the sum checked before.
  EXPECT_EQ(w.intensity_s, std::nextafter(25.0f, 26.0f));
}

}  // namespace
