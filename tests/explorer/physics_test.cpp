// SPDX-License-Identifier: GPL-2.0-or-later
// The diffraction formulas against values taken from outside the program:
// the side maxima of (sin u / u)^2 as the literature gives them, a direct
// complex sum of unit phasors, and the 1/N^2 law of the sum's error.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "explorer/physics.h"

namespace {

struct side_maximum {
  int m;
  double u, height;  // u to 5 significant digits, height to 4
};

TEST(physics, side_maxima_from_the_own_search_match_the_literature) {
  const side_maximum table[] = {{1, 4.4934, 0.04719}, {2, 7.7253, 0.01648}, {3, 10.9041, 0.00834}};
  for (const side_maximum& t : table) {
    SCOPED_TRACE("m = " + std::to_string(t.m));
    const double u = side_maximum_u(t.m);
    EXPECT_NEAR(u, t.u, 0.00005);
    EXPECT_NEAR(slit_intensity(u), t.height, t.height * 0.0005);
    // A maximum indeed: the search's root satisfies tan u = u and its
    // neighbours lie lower.
    EXPECT_NEAR(std::tan(u), u, 1e-9 * u);
    EXPECT_GT(slit_intensity(u), slit_intensity(u - 1e-4));
    EXPECT_GT(slit_intensity(u), slit_intensity(u + 1e-4));
  }
}

TEST(physics, minima_lie_at_sine_m_lambda_over_b_and_none_beyond_ninety_degrees) {
  struct row {
    double b;
    int m;
    bool exists;
    double sine;
  };
  const row table[] = {{4, 1, true, 0.25},  {4, 3, true, 0.75}, {4, 4, true, 1.0},
                       {2.5, 2, true, 0.8}, {2.5, 3, false, 0}, {1, 1, true, 1.0},
                       {1, 2, false, 0},    {20, 3, true, 0.15}};
  for (const row& r : table) {
    SCOPED_TRACE("b = " + std::to_string(r.b) + ", m = " + std::to_string(r.m));
    double theta = -1;
    ASSERT_EQ(minimum_angle(r.b, r.m, &theta), r.exists);
    if (!r.exists) continue;
    EXPECT_NEAR(std::sin(theta), r.sine, 1e-15);
    // The exact curve is zero there.
    EXPECT_LT(slit_intensity(slit_u(r.b, theta)), 1e-28);
  }
}

TEST(physics, side_maximum_angles_follow_from_tan_u_equals_u) {
  double theta = 0;
  ASSERT_TRUE(side_maximum_angle(4, 1, &theta));
  EXPECT_NEAR(slit_u(4, theta), side_maximum_u(1), 1e-12);
  // u_1 / pi = 1.4303: beyond 90 degrees for a slit of 1.4 wavelengths.
  EXPECT_FALSE(side_maximum_angle(1.4, 1, &theta));
  EXPECT_TRUE(side_maximum_angle(1.5, 1, &theta));
}

// Sources at the centres of N equal strips of the slit; the phase of each
// relative to the slit's centre is 2 pi y sin(theta) / lambda.
double direct_sum(double b, double theta, int n) {
  std::complex<double> sum = 0;
  for (int k = 0; k < n; ++k) {
    const double y = -b / 2 + (k + 0.5) * b / n;
    sum += std::polar(1.0, 2 * PI * y * std::sin(theta));
  }
  return std::norm(sum) / (double(n) * n);
}

TEST(physics, the_n_source_formula_equals_a_direct_sum_of_unit_phasors) {
  std::mt19937_64 random(12);
  std::uniform_real_distribution<double> angle(-PI / 2, PI / 2), width(1, 20);
  for (int n : {1, 2, 3, 4, 5, 10, 20, 50, 100, 200}) {
    for (int i = 0; i < 200; ++i) {
      const double b = width(random), theta = angle(random);
      ASSERT_NEAR(sources_intensity(slit_u(b, theta), n), direct_sum(b, theta, n), 1e-12)
          << "N = " << n << ", b = " << b << ", theta = " << theta;
    }
  }
}

TEST(physics, the_n_source_sum_is_one_where_every_wavelet_is_in_phase_again) {
  // N = 3: u = 3 pi is a false order of full height; nearby the formula
  // would divide zero by zero.
  for (double du : {0.0, 1e-12, -1e-10, 1e-7, 1e-3}) {
    SCOPED_TRACE(du);
    const double u = 3 * PI + du;
    EXPECT_NEAR(sources_intensity(u, 3), direct_sum(20, std::asin(u / (20 * PI)), 3), 1e-12);
    EXPECT_NEAR(sources_intensity(u, 3), 1.0, 1e-5);
  }
  EXPECT_DOUBLE_EQ(sources_intensity(0, 200), 1.0);
}

TEST(physics, the_largest_difference_shrinks_like_one_over_n_squared) {
  const double d50 = largest_difference(3 * PI, 50), d100 = largest_difference(3 * PI, 100);
  EXPECT_NEAR(d50 / d100, 4.0, 0.02);
  // Against a plain scan of a million points.
  for (int n : {3, 10, 50}) {
    double scan = 0;
    for (int i = 0; i <= 1000000; ++i) {
      const double u = 3 * PI * i / 1e6;
      scan = std::max(scan, std::fabs(sources_intensity(u, n) - slit_intensity(u)));
    }
    EXPECT_NEAR(largest_difference(3 * PI, n), scan, 1e-9) << "N = " << n;
    EXPECT_GE(largest_difference(3 * PI, n), scan - 1e-12) << "N = " << n;
  }
  // One source is no slit at all: at the minima the difference is the whole peak.
  EXPECT_NEAR(largest_difference(3 * PI, 1), 1.0, 1e-12);
}

TEST(physics, the_phasor_chain_ends_where_the_sum_says_and_closes_at_a_minimum) {
  for (int n : {2, 5, 10, 200}) {
    SCOPED_TRACE("N = " + std::to_string(n));
    std::vector<std::complex<double>> chain(size_t(n) + 1);
    for (double u : {0.3, 2.0, 7.7, 25.0}) {
      phasor_chain(u, n, chain.data());
      EXPECT_NEAR(std::norm(chain[size_t(n)]), sources_intensity(u, n), 1e-12) << "u = " << u;
      EXPECT_NEAR(chain[size_t(n)].imag(), 0, 1e-12) << "u = " << u;
      for (int k = 0; k < n; ++k)
        ASSERT_NEAR(std::abs(chain[size_t(k) + 1] - chain[size_t(k)]), 1.0 / n, 1e-15);
    }
    // The first minimum of the slit, u = pi: the chain's end meets its start.
    phasor_chain(PI, n, chain.data());
    EXPECT_LT(std::abs(chain[size_t(n)] - chain[0]), 1e-12);
  }
}

}  // namespace
