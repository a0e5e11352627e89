// SPDX-License-Identifier: GPL-2.0-or-later
// The model of the screen's text in the explorer: a control row reads as
// its name, its value and its two buttons, and follows a change of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tarvelin/screen_text.h>
#include "explorer_stage.h"

namespace {

std::vector<std::string> entries() {
  std::vector<std::string> out;
  for (int i = 0; i < pc::screen_text_count(); ++i) {
    const pc::screen_text_item e = pc::screen_text_entry(i);
    out.push_back((e.kind == pc::SCREEN_BUTTON ? "button:" : "text:") + std::string(e.utf8));
  }
  return out;
}

// The four entries from the row's name on, "" where the model ends first.
std::vector<std::string> row_from(const std::string& name) {
  const std::vector<std::string> all = entries();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == "text:" + name) {
      std::vector<std::string> row(all.begin() + long(i),
                                   all.begin() + long(std::min(i + 4, all.size())));
      row.resize(4);
      return row;
    }
  return {};
}

TEST(explorer_screen_text, the_slit_row_reads_its_name_value_and_buttons_and_follows_a_step) {
  stage_explorer();
  EXPECT_EQ(row_from("Spalt b"), (std::vector<std::string>{"text:Spalt b", "text:2,00 \xC2\xB5m",
                                                           "button:-", "button:+"}));
  const uint32_t before = pc::screen_text_version();
  click_control(control_plus(ROW_B));
  EXPECT_GT(pc::screen_text_version(), before);
  const std::vector<std::string> row = row_from("Spalt b");
  ASSERT_EQ(row.size(), 4u);
  EXPECT_NE(row[1], "text:2,00 \xC2\xB5m") << "the value after +";
  EXPECT_EQ(row[2], "button:-");
  EXPECT_EQ(row[3], "button:+");
  // "EXIT" is read once, as a button.
  int exits = 0;
  for (const std::string& e : entries()) exits += e.find("EXIT") != std::string::npos;
  EXPECT_EQ(exits, 1);
}

// A sign shown grey is a button out of use, and comes alive with a step.
TEST(explorer_screen_text, a_button_at_its_limit_reads_greyed) {
  stage_explorer();
  const auto greyed = [](int16_t control) {
    const int16_t handle = explorer.handles[control];
    for (int i = 0; i < pc::screen_text_count(); ++i) {
      const pc::screen_text_item e = pc::screen_text_entry(i);
      if (e.kind == pc::SCREEN_BUTTON && e.handle == handle) return e.greyed;
    }
    ADD_FAILURE() << "no button " << handle;
    return false;
  };
  EXPECT_TRUE(greyed(control_minus(ROW_M))) << "m = 1 cannot go down";
  EXPECT_FALSE(greyed(control_plus(ROW_M)));
  click_control(control_plus(ROW_M));
  EXPECT_FALSE(greyed(control_minus(ROW_M)));
}

// The readouts are read whole, the program's own characters among them.
TEST(explorer_screen_text, the_readouts_read_with_lambda_theta_and_subscripts) {
  stage_explorer();
  std::string all = "|";
  for (const std::string& e : entries()) all += e + "|";
  for (const char* text : {"|text:u=\u03C0b sin\u03B8/\u03BB|", "|text:b/\u03BB = 3,64|",
                           "|text:I/I\u2080 exakt|", "|text:\u03B8|"})
    EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
}

}  // namespace
