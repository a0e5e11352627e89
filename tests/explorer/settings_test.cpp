// SPDX-License-Identifier: GPL-2.0-or-later
// The settings: NAME=VALUE words with their ranges and German messages, the
// words of a link back, and the steps of each value with their limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings.h"

namespace {

// Turns NAME=VALUE words into explorer_settings, writes them back out as words, and moves single
// values by steps, checking the stored fields after each. The helper passes a word list on as a
// count and a pointer array, the shape of a command line. Words act on top of what the settings
// already hold, so a second call in the same test builds on the first. Fields are compared in
// their stored integer units: nanometres, centimetres and hundredths of a degree.
bool apply(std::vector<const char*> words, explorer_settings* s, std::string* error) {
  return apply_setting_words(int(words.size()), words.data(), s, error);
}

TEST(settings, words_set_every_value_in_its_units) {
  explorer_settings s;
  std::string error;
  // The list mixes both decimal marks on purpose: b=0.5 has a point, theta=-2,87 a comma, and both
  // must be read.
  ASSERT_TRUE(apply({"anordnung=gitter", "g=2", "b=0.5", "lambda=633", "L=1", "K=25", "N=200",
                     "theta=-2,87", "m=3", "belichtung=lang", "bereich=10"},
                    &s, &error))
      << error;
  EXPECT_EQ(s.arrangement, ARRANGEMENT_GRATING);
  EXPECT_EQ(s.g_nm, 2000);
  EXPECT_EQ(s.b_nm, 500);
  EXPECT_EQ(s.lambda_nm, 633);
  EXPECT_EQ(s.screen_cm, 100);
  EXPECT_EQ(s.grating_slits, 25);
  EXPECT_EQ(s.sources, 200);
  EXPECT_EQ(s.theta_centi, -287);
  EXPECT_EQ(s.order, 3);
  EXPECT_EQ(s.long_exposure, 1);
  // range_choice is an index into PLOT_RANGES, not the number of degrees, so the check goes
  // through the table.
  EXPECT_EQ(PLOT_RANGES[s.range_choice].half_degrees, 10);
  // The lower-case l must also name the screen distance: 0.1 m becomes 10 cm.
  ASSERT_TRUE(apply({"lambda=weiss", "anordnung=doppelspalt", "l=0.1"}, &s, &error));
  EXPECT_EQ(s.lambda_nm, LAMBDA_WHITE);
  // The first call asked for 25 grating slits, yet the count has to follow the arrangement, which
  // is 2 for a double slit.
  EXPECT_EQ(slit_count(s), 2);
  EXPECT_EQ(s.screen_cm, 10);
  // White light however it is written, the Greek letter for its name too.
  for (const char* white :
       {"lambda=wei\xC3\x9F", "LAMBDA=WEISS", "\xCE\xBB=Wei\xC3\x9F", "lambda=WEI\xC3\x9F"}) {
    // Back to a plain wavelength before each spelling; otherwise the white light left by the
    // previous round would let a word without effect pass.
    s.lambda_nm = 550;
    EXPECT_TRUE(apply({white}, &s, &error)) << white << ": " << error;
    EXPECT_EQ(s.lambda_nm, LAMBDA_WHITE) << white;
  }
}

TEST(settings, a_bad_word_names_itself_and_the_range_and_changes_nothing) {
  struct row {
    const char* word;
    const char* says;
  };
  // Some rows hold a whole sentence of the message, others just the part with the range, since the
  // text is searched for and not compared in full.
  const row table[] = {
      {"b=0.05", "\"b=0.05\": b ist Spaltbreite in \xC2\xB5m, von 0,1 bis 100."},
      {"b=101", "von 0,1 bis 100"},
      {"b=zwei", "\"b=zwei\": b ist Spaltbreite"},
      {"b=", "\"b=\": b ist"},
      {"lambda=379",
       "\"lambda=379\": lambda ist Wellenl\xC3\xA4nge in nm, ganz, von 380 bis 750, oder weiss."},
      {"lambda=500.5", "ganz, von 380 bis 750"},
      {"K=1", "\"K=1\": K ist Zahl der Spalte des Gitters, ganz, von 2 bis 100."},
      {"N=0", "\"N=0\": N ist Quellen je Spalt"},
      {"N=201", "von 1 bis 200"},
      {"L=0.05", "\"L=0.05\": L ist Abstand des Schirms in m, von 0,1 bis 10."},
      {"theta=90.01", "von -90 bis 90"},
      {"m=0", "von 1 bis 20"},
      {"anordnung=prisma", "spalt, doppelspalt oder gitter"},
      {"bereich=30", "90, 45, 20, 10, 5 oder 2"},
      {"belichtung=kurz", "normal oder lang"},
      {"farbe=rot", "\"farbe=rot\" ist keine Einstellung."},
      {"/a", "\"/a\" ist keine Einstellung."},
      {"lambda=nan", "\"lambda=nan\""},
      {"b=1e3", "\"b=1e3\""},
  };
  for (const row& r : table) {
    SCOPED_TRACE(r.word);
    explorer_settings s;
    std::string error;
    // The valid b=3 comes first, so a parser that stored words as it went would leave b changed;
    // the comparison with the defaults below catches that.
    EXPECT_FALSE(apply({"b=3", r.word}, &s, &error));
    EXPECT_NE(error.find(r.says), std::string::npos) << error;
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("beugung-explorer: ", 0), 0u) << error;
    EXPECT_TRUE(s == explorer_settings{});
  }
}

TEST(settings, slits_may_not_overlap_and_a_single_slit_pushes_the_spacing_it_does_not_use) {
  explorer_settings s;
  std::string error;
  // Equal values are refused too: with g = b neighbouring slits would touch, so g has to be
  // strictly larger.
  EXPECT_FALSE(apply({"anordnung=gitter", "b=10", "g=10"}, &s, &error));
  EXPECT_NE(error.find("g = 10 \xC2\xB5m ist nicht gr\xC3\xB6\xC3\x9F"
                       "er als b = 10 \xC2\xB5m"),
            std::string::npos)
      << error;
  // The arrangement is still the single slit, as the refused call changed nothing. Even there, a
  // spacing named in the same call is not silently moved.
  EXPECT_FALSE(apply({"b=20", "g=15"}, &s, &error)) << "g given explicitly";
  // Without a g among the words, the spacing gives way to the wider slit instead of causing an
  // error.
  ASSERT_TRUE(apply({"b=20"}, &s, &error)) << error;
  EXPECT_GT(s.g_nm, s.b_nm);
  // Switching to the grating then finds slits that do not overlap.
  ASSERT_TRUE(step_setting(&s, ROW_ARRANGEMENT, 1, STEP_END));
  EXPECT_EQ(s.arrangement, ARRANGEMENT_GRATING);
  EXPECT_GT(s.g_nm, s.b_nm);
  // In the grating b stops below g, g above b.
  s.b_nm = 4000;
  s.g_nm = 4010;
  EXPECT_FALSE(can_step(s, ROW_B, 1));
  EXPECT_FALSE(can_step(s, ROW_G, -1));
  // The order matters: b goes down first, from 4000 to 3900 nm, and that makes the room g needs to
  // step down from 4010 nm and still stay above b.
  EXPECT_TRUE(step_setting(&s, ROW_B, -1, STEP_SMALL));
  EXPECT_TRUE(step_setting(&s, ROW_G, -1, STEP_SMALL));
  EXPECT_GT(s.g_nm, s.b_nm);
}

TEST(settings, the_link_words_start_the_same_setting_again) {
  explorer_settings s;
  std::string error;
  ASSERT_TRUE(apply({"anordnung=gitter", "g=2.25", "b=0.5", "lambda=633", "L=1.5", "K=7",
                     "theta=-2.87", "m=2", "bereich=5"},
                    &s, &error));
  const std::string words = setting_words(s, '&');
  // N=10 and belichtung=normal were not among the words given, so defaults are written out as
  // well. Numbers carry a decimal point here, not the comma of the display.
  EXPECT_EQ(words,
            "anordnung=gitter&b=0.5&g=2.25&K=7&lambda=633&N=10&L=1.5&theta=-2.87&m=2&"
            "belichtung=normal&bereich=5");
  std::vector<std::string> split;
  for (size_t at = 0, amp; at <= words.size(); at = amp + 1) {
    amp = words.find('&', at);
    // The last word has no separator after it. Taking the end of the text instead sets the next
    // start to size + 1, which ends the loop; npos + 1 would wrap to 0 and start over.
    if (amp == std::string::npos) amp = words.size();
    split.push_back(words.substr(at, amp - at));
  }
  // The pointers are taken only after split is complete, because a growing vector may move its
  // strings and leave earlier pointers dangling.
  std::vector<const char*> argv;
  for (const std::string& w : split) argv.push_back(w.c_str());
  explorer_settings again;
  ASSERT_TRUE(apply(argv, &again, &error)) << error;
  EXPECT_TRUE(again == s);
  // The single slit names no spacing or slit count; white light its name.
  EXPECT_EQ(setting_words(explorer_settings{}, ' ').substr(0, 28), "anordnung=spalt b=2 lambda=5");
  s.lambda_nm = LAMBDA_WHITE;
  EXPECT_NE(setting_words(s, ' ').find("lambda=weiss"), std::string::npos);
}

TEST(settings, steps_of_two_significant_digits_and_their_limits) {
  struct row {
    int16_t row, direction, size;
    int32_t from, to;  // the length in nm (b), the count, or the value
  };
  // The grid is finer below a power of ten than above it: from 10000 a small step up adds 1000 but
  // a step down takes 100. A value off the grid goes to the next grid point, 512 to 520, not 522.
  const row table[] = {
      {ROW_B, 1, STEP_SMALL, 2000, 2100},   {ROW_B, -1, STEP_SMALL, 2000, 1900},
      {ROW_B, -1, STEP_SMALL, 10000, 9900}, {ROW_B, 1, STEP_SMALL, 9900, 10000},
      {ROW_B, 1, STEP_SMALL, 10000, 11000}, {ROW_B, 1, STEP_LARGE, 2000, 3000},
      {ROW_B, -1, STEP_LARGE, 2000, 1000},  {ROW_B, -1, STEP_LARGE, 1000, 900},
      {ROW_B, -1, STEP_SMALL, 100, 100},    {ROW_B, 1, STEP_END, 500, B_MAX_NM},
      {ROW_B, -1, STEP_END, 500, B_MIN_NM}, {ROW_B, 1, STEP_SMALL, 512, 520},
  };
  for (const row& r : table) {
    SCOPED_TRACE(std::to_string(r.from) + " by " + std::to_string(r.direction) + " size " +
                 std::to_string(r.size));
    explorer_settings s;
    s.b_nm = r.from;
    // The result is not checked, as the row starting at the lower limit of 100 nm has nowhere to
    // go and must simply stay.
    step_setting(&s, r.row, r.direction, r.size);
    EXPECT_EQ(s.b_nm, r.to);
  }
}

TEST(settings, each_value_steps_within_its_range_and_says_when_it_cannot) {
  explorer_settings s;
  s.arrangement = ARRANGEMENT_GRATING;
  // The light: 5 nm steps, then white light past 750 nm.
  s.lambda_nm = 633;
  // Steps land on multiples of 5, so 633 goes to 635 and not 638.
  ASSERT_TRUE(step_setting(&s, ROW_LAMBDA, 1, STEP_SMALL));
  EXPECT_EQ(s.lambda_nm, 635);
  ASSERT_TRUE(step_setting(&s, ROW_LAMBDA, 1, STEP_END));
  EXPECT_EQ(s.lambda_nm, LAMBDA_WHITE);
  EXPECT_FALSE(can_step(s, ROW_LAMBDA, 1));
  ASSERT_TRUE(step_setting(&s, ROW_LAMBDA, -1, STEP_SMALL));
  EXPECT_EQ(s.lambda_nm, LAMBDA_MAX_NM);
  ASSERT_TRUE(step_setting(&s, ROW_LAMBDA, -1, STEP_END));
  EXPECT_EQ(s.lambda_nm, LAMBDA_MIN_NM);
  EXPECT_FALSE(can_step(s, ROW_LAMBDA, -1));
  // N through its choices, from any value.
  s.sources = 7;
  ASSERT_TRUE(step_setting(&s, ROW_N, 1, STEP_SMALL));
  EXPECT_EQ(s.sources, 10);
  ASSERT_TRUE(step_setting(&s, ROW_N, 1, STEP_LARGE));
  EXPECT_EQ(s.sources, 100);
  ASSERT_TRUE(step_setting(&s, ROW_N, 1, STEP_LARGE));
  EXPECT_EQ(s.sources, 200);
  EXPECT_FALSE(can_step(s, ROW_N, 1));
  // The angle onto the range's grid, and never outside the range.
  s.theta_centi = 287;
  ASSERT_TRUE(step_setting(&s, ROW_THETA, 1, STEP_SMALL));
  EXPECT_EQ(s.theta_centi, 300);
  s.theta_centi = -287;
  // For negative angles a step down leads away from zero: -287 must give -300, where rounding
  // toward zero would give -250.
  ASSERT_TRUE(step_setting(&s, ROW_THETA, -1, STEP_SMALL));
  EXPECT_EQ(s.theta_centi, -300);
  s.theta_centi = -300;
  ASSERT_TRUE(step_setting(&s, ROW_THETA, -1, STEP_SMALL));
  EXPECT_EQ(s.theta_centi, -350);
  s.theta_centi = 4000;
  // Narrowing the range also pulls the angle in, here from 40 degrees to the new edge at 2
  // degrees, so no further step up is left.
  ASSERT_TRUE(step_setting(&s, ROW_RANGE, -1, STEP_END));  // the narrowest range, +-2 degrees
  EXPECT_EQ(s.theta_centi, 200);
  EXPECT_FALSE(can_step(s, ROW_THETA, 1));
  // K, L and m with their limits.
  s.grating_slits = 95;
  // A large step that would overshoot stops at the limit.
  ASSERT_TRUE(step_setting(&s, ROW_K, 1, STEP_LARGE));
  EXPECT_EQ(s.grating_slits, K_MAX);
  s.screen_cm = 15;
  ASSERT_TRUE(step_setting(&s, ROW_L, 1, STEP_SMALL));
  EXPECT_EQ(s.screen_cm, 20);
  ASSERT_TRUE(step_setting(&s, ROW_L, -1, STEP_END));
  EXPECT_FALSE(can_step(s, ROW_L, -1));
  s.order = 5;
  ASSERT_TRUE(step_setting(&s, ROW_M, -1, STEP_END));
  EXPECT_FALSE(can_step(s, ROW_M, -1));
  // Values the arrangement does not use do not step.
  s.arrangement = ARRANGEMENT_DOUBLE_SLIT;
  EXPECT_FALSE(can_step(s, ROW_K, 1));
  EXPECT_TRUE(can_step(s, ROW_G, 1));
  s.arrangement = ARRANGEMENT_SLIT;
  EXPECT_FALSE(can_step(s, ROW_G, 1));
  // The single slit is the first arrangement, so there is none before it.
  EXPECT_FALSE(can_step(s, ROW_ARRANGEMENT, -1));
}

}  // namespace
