// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "explorer.h"
#include "texts.h"

std::string german_number(double value, int decimals) {
  // A value that rounds to zero is shown without its sign.
  if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
  std::string s;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  // to_chars with a precision writes what printf's "%.*f" writes (in the C
  // locale), at a fraction of its cost; the buffer holds any double with
  // the decimals shown here, and printf is left for anything longer. (The
  // page's library has no to_chars for floating point: printf there.)
  char text[400];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (r.ec == std::errc()) {
    s.assign(text, r.ptr);
  } else
#endif
  {
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    s.resize(size_t(length) + 1);
    std::snprintf(s.data(), s.size(), "%.*f", decimals, value);
    s.pop_back();
  }
  const char separator = decimal_separator();
  for (char& c : s)
    if (c == '.') c = separator;
  return s;
}

std::string german_significant(double value, int digits, int min_decimals) {
  int decimals = min_decimals;
  if (value != 0)
    decimals = std::max(decimals, digits - 1 - int(std::floor(std::log10(std::fabs(value)))));
  return german_number(value, std::min(decimals, 12));
}
