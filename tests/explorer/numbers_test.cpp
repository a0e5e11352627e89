// SPDX-License-Identifier: GPL-2.0-or-later
// Numbers as the explorer shows them: a decimal comma, never "-0".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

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

// The digits are printf's "%.*f" with the point turned into a comma, also
// where the binary value lies just off or exactly on a half.
TEST(numbers, digits_are_printf_fixed_with_a_comma) {
  const double values[] = {0.125,  2.675,    1.005,     0.5,       1.5,
                           2.5,    -2.5,     1e-7,      0.1 + 0.2, 123456789.987654321,
                           4.5e15, -7.25e-3, 3.0 / 7.0, -1.0 / 3.0};
  for (double v : values) {
    for (int decimals = 0; decimals <= 12; ++decimals) {
      char expected[80];
      std::snprintf(expected, sizeof expected, "%.*f", decimals, v);
      for (char* c = expected; *c; ++c)
        if (*c == '.') *c = ',';
      // The sign of a value that rounds to zero goes.
      const char* want = std::strspn(expected, "-0,") == std::strlen(expected) && expected[0] == '-'
                             ? expected + 1
                             : expected;
      EXPECT_EQ(german_number(v, decimals), want) << v << " " << decimals;
    }
  }
}

TEST(numbers, small_values_keep_their_significant_digits) {
  EXPECT_EQ(german_significant(1.0, 4, 4), "1,0000");
  EXPECT_EQ(german_significant(0.0043012, 4, 4), "0,004301");
  EXPECT_EQ(german_significant(3.3124e-5, 4, 4), "0,00003312");
  EXPECT_EQ(german_significant(0.0, 4, 4), "0,0000");
}

}  // namespace
