// SPDX-License-Identifier: GPL-2.0-or-later
// Pairs of benchmarks that the main program sets beside each other.
#pragma once

#include <vector>

struct bench_pair {
  const char* primitive;  // the benchmark of the adapter's primitive
  const char* limit;      // the benchmark of what memory allows; null: target is absolute
  double target;          // the highest ratio, or the highest time in ns when absolute
};

const std::vector<bench_pair>& bench_pairs();
