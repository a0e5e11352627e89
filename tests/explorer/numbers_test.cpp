// SPDX-License-Identifier: GPL-2.0-or-later
// Numbers as the explorer shows them: a decimal comma, never "-0".
#include <gtest/gtest.h>

#include "explorer.h"

namespace {

TEST(numbers, german_notation_with_a_decimal_comma) {
  struct row {
    double value;
    int decimals;
    const char* text;
  };
  const row table[] = {{4.0, 1, "4,0"},         {14.4775, 2, "14,48"}, {0.04719, 4, "0,0472"},
                       {-0.00001, 4, "0,0000"}, {-0.04, 1, "0,0"},     {-12.25, 1, "-12,2"},
                       {550, 0, "550"}};
  for (const row& r : table) EXPECT_EQ(german_number(r.value, r.decimals), r.text) << r.value;
}

TEST(numbers, small_values_keep_their_significant_digits) {
  EXPECT_EQ(german_significant(1.0, 4, 4), "1,0000");
  EXPECT_EQ(german_significant(0.0043012, 4, 4), "0,004301");
  EXPECT_EQ(german_significant(3.3124e-5, 4, 4), "0,00003312");
  EXPECT_EQ(german_significant(0.0, 4, 4), "0,0000");
}

}  // namespace
