// SPDX-License-Identifier: GPL-2.0-or-later
// The plot hands the slit's sin u to both curves: they must come out bit for
// bit as from u alone, near 0, near the false orders (where a multiple of pi
// is taken off the sources' phase) and where N (u / N) does not round back
// to u.
#include <gtest/gtest.h>

#include <cmath>

#include "physics.h"

namespace {

TEST(shared_sine, both_curves_are_the_same_as_from_u_alone) {
  const int sources[] = {1, 2, 3, 7, 49, 100, 200};
  int same_argument = 0, checked = 0;
  for (int n : sources) {
    SCOPED_TRACE(n);
    for (int i = -4000; i <= 4000; ++i) {
      // Up to past the third false order, u = 3 N pi, and the points next
      // to it and to 0.
      for (double u : {i * 3.0 * n * PI / 4000, n * PI + i * 1e-12, i * 1e-13}) {
        const double sin_u = std::sin(u);
        ASSERT_EQ(slit_intensity(u, sin_u), slit_intensity(u)) << u;
        ASSERT_EQ(sources_intensity(u, n, sin_u), sources_intensity(u, n)) << u;
        same_argument += n * (u / n) == u;
        ++checked;
      }
    }
  }
  // Both ways through, short of the false orders: the sine given and the
  // sine taken anew.
  EXPECT_GT(same_argument, 0);
  EXPECT_LT(same_argument, checked);
}

}  // namespace
