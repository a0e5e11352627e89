// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "explorer.h"

std::string german_number(double value, int decimals) {
  // A value that rounds to zero is shown without its sign.
  if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
  char text[40];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

std::string german_significant(double value, int digits, int min_decimals) {
  int decimals = min_decimals;
  if (value != 0)
    decimals = std::max(decimals, digits - 1 - int(std::floor(std::log10(std::fabs(value)))));
  return german_number(value, std::min(decimals, 12));
}
