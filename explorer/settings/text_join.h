// SPDX-License-Identifier: GPL-2.0-or-later
// Texts joined front to back. g++ 12 at -O3 warns, wrongly, that a literal
// put in front of a std::string may overlap it (-Wrestrict); appending each
// part in turn says the same without that path.
#pragma once

#include <string>

template <typename... Parts>
std::string cat(const Parts&... parts) {
  std::string s;
  ((s += parts), ...);
  return s;
}
