// SPDX-License-Identifier: GPL-2.0-or-later
// The diffraction formulas against values taken from outside the program:
// the side maxima of (sin u / u)^2 as the literature gives them, minima and
// main maxima worked by hand, a direct complex sum of unit phasors, brute
// force scans for the largest difference, and its 1/N^2 law.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "physics.h"

namespace {

constexpr double DEGREE = PI / 180;

std::string describe(const slits_geometry& s, int n) {
  return "b = " + std::to_string(s.b_lambdas) + ", g = " + std::to_string(s.g_lambdas) +
         ", K = " + std::to_string(s.k) + ", N = " + std::to_string(n);
}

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

TEST(physics, the_first_minimum_for_a_slit_of_two_micrometres) {
  // b = 2 um in red light (700 nm): sin theta = 0.35; in violet (400 nm): 0.2.
  struct row {
    double b;
    double degrees;  // as the lesson shows them, to 1/100 degree
  };
  const row table[] = {{2.0 / 0.7, 20.49}, {2.0 / 0.4, 11.54}};
  for (const row& r : table) {
    SCOPED_TRACE("b = " + std::to_string(r.b));
    double theta = 0;
    ASSERT_TRUE(minimum_angle(r.b, 1, &theta));
    EXPECT_NEAR(theta / DEGREE, r.degrees, 0.005);
    EXPECT_NEAR(implied_wavelength(2.0, theta, 1), 2.0 / r.b, 1e-15);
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

TEST(physics, the_grating_of_ten_micrometres_in_green_light) {
  // g = 10 um, b = 2 um, lambda = 500 nm: g / lambda = 20.
  const slits_geometry grating{4, 20, 5};
  double theta = 0;
  ASSERT_TRUE(main_maximum_angle(grating.g_lambdas, 1, &theta));
  EXPECT_NEAR(theta / DEGREE, 2.8660, 0.00005);  // shown as 2,87
  EXPECT_NEAR(std::sin(theta), 0.05, 1e-16);
  // On a screen 1 m away: 5.006 cm from the centre.
  EXPECT_NEAR(screen_position(1.0, theta), 0.05006, 0.000005);
  // Measuring that angle in the first order gives back the wavelength.
  EXPECT_NEAR(implied_wavelength(10000, theta, 1), 500, 1e-10);
  // The order m lies at sin theta = m / 20, the 20th at 90 degrees, no more.
  ASSERT_TRUE(main_maximum_angle(grating.g_lambdas, 20, &theta));
  EXPECT_DOUBLE_EQ(theta, PI / 2);
  EXPECT_FALSE(main_maximum_angle(grating.g_lambdas, 21, &theta));
  // The fifth order falls on the slit's first minimum, and so every fifth.
  EXPECT_EQ(first_missing_order(2000, 10000), 5);
  for (int m = 1; m <= 20; ++m) {
    SCOPED_TRACE("m = " + std::to_string(m));
    ASSERT_TRUE(main_maximum_angle(grating.g_lambdas, m, &theta));
    if (m % 5 == 0)
      EXPECT_LT(exact_intensity(grating, theta), 1e-28);
    else
      EXPECT_NEAR(exact_intensity(grating, theta), slit_intensity(PI * m / 5), 1e-14);
  }
}

TEST(physics, the_first_missing_order_is_g_over_the_common_divisor) {
  struct row {
    int32_t b_nm, g_nm, order;
  };
  const row table[] = {{2000, 5000, 5},    {2000, 10000, 5},    {3000, 10000, 10},
                       {2500, 10000, 4},   {5000, 10000, 2},    {1000, 1500, 3},
                       {4999, 5000, 5000}, {100, 500000, 5000}, {33333, 100000, 100000}};
  for (const row& r : table) {
    SCOPED_TRACE("b = " + std::to_string(r.b_nm) + " nm, g = " + std::to_string(r.g_nm) + " nm");
    EXPECT_EQ(first_missing_order(r.b_nm, r.g_nm), r.order);
    // m b / g is whole there, for no smaller m.
    EXPECT_EQ(int64_t(r.order) * r.b_nm % r.g_nm, 0);
  }
}

TEST(physics, the_array_factor_is_one_at_the_main_maxima) {
  for (int k : {2, 3, 10, 100}) {
    for (double m : {0.0, 1.0, 7.0, 1300.0}) {
      SCOPED_TRACE("K = " + std::to_string(k) + ", m = " + std::to_string(m));
      const double v = m * PI;
      EXPECT_NEAR(array_factor(v, k), 1.0, 1e-15);
      // Nearby it falls like 1 - (K^2 - 1) w^2 / 3, where the quotient alone
      // would divide two tiny sines.
      for (double w : {1e-12, -1e-9, 1e-6}) {
        const double expected = 1.0 - (double(k) * k - 1) * w * w / 3;
        // v + w carries the rounding of a sum up to 4084: 4.6e-13.
        const double dv = 4.6e-13;
        const double slack = 2 * (double(k) * k) * (std::fabs(w) + dv) * dv / 3 + 1e-15;
        EXPECT_NEAR(array_factor(v + w, k), expected, slack) << "w = " << w;
      }
    }
  }
  // One slit has no interference term at all.
  EXPECT_EQ(array_factor(1.234, 1), 1.0);
}

TEST(physics, the_array_factor_has_k_minus_one_zeros_between_main_maxima) {
  for (int k : {2, 3, 5, 50, 100}) {
    for (int m : {0, 1, 40}) {
      SCOPED_TRACE("K = " + std::to_string(k) + ", m = " + std::to_string(m));
      for (int j = 1; j < k; ++j)
        ASSERT_LT(array_factor((m + double(j) / k) * PI, k), 1e-22) << "j = " << j;
      // A scan of the open period finds exactly those minima, each a zero:
      // the side maxima between them stay above.
      const int steps = 200 * k;
      int minima = 0;
      double before = array_factor(m * PI, k), here = array_factor((m + 1.0 / steps) * PI, k);
      for (int i = 2; i < steps; ++i) {
        const double after = array_factor((m + double(i) / steps) * PI, k);
        if (here < before && here <= after) {
          ++minima;
          EXPECT_LT(here, 1e-3 / k);
        }
        before = here;
        here = after;
      }
      EXPECT_EQ(minima, k - 1);
    }
  }
}

TEST(physics, two_point_sources_give_cos_squared_fringes) {
  // Young's two pinholes (K = 2, N = 1) and one slit of two sources: cos^2 of
  // half the phase difference.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> angle(-PI / 2, PI / 2);
  for (int i = 0; i < 100; ++i) {
    const double theta = angle(random);
    const slits_geometry young{0.5, 12.5, 2}, slit{6.5, 0, 1};
    const double v = spacing_v(young.g_lambdas, theta), u = slit_u(slit.b_lambdas, theta);
    ASSERT_NEAR(arrangement_sources_intensity(young, 1, theta), std::cos(v) * std::cos(v), 1e-14);
    ASSERT_NEAR(arrangement_sources_intensity(slit, 2, theta), std::cos(u / 2) * std::cos(u / 2),
                1e-14);
    // The exact curves are the products of their factors.
    ASSERT_DOUBLE_EQ(exact_intensity(young, theta),
                     slit_intensity(slit_u(0.5, theta)) * array_factor(v, 2));
    ASSERT_DOUBLE_EQ(exact_intensity(slit, theta), slit_intensity(u));
  }
}

TEST(physics, the_closed_form_equals_a_direct_sum_of_unit_phasors) {
  // The direct sum's phases reach pi ((K - 1) g + b) sin theta and carry
  // their rounding, a few eps each; N K additions add about eps each. The
  // closed form's error is of the same size: AF's slope in v is up to
  // about K, v's rounding eps pi g. Four eps per radian and per term holds
  // with a margin of ten (seen: below 0.45).
  const slits_geometry table[] = {{3.7, 0, 1}, {1.3, 4.1, 2}, {2, 10, 5}, {7.7, 23.3, 50}};
  std::mt19937_64 random(12);
  std::uniform_real_distribution<double> angle(-PI / 2, PI / 2);
  for (const slits_geometry& s : table) {
    for (int n = 1; n <= 200; ++n) {
      std::vector<double> angles;
      for (int i = 0; i < 6; ++i) angles.push_back(angle(random));
      double theta = 0;
      // Exactly at main maxima and slit minima, where the quotients turn
      // 0 / 0 and the careful reduction must do its work.
      for (int m = 1; s.k > 1 && main_maximum_angle(s.g_lambdas, m, &theta); m += 3)
        angles.push_back(theta);
      for (int m = 1; minimum_angle(s.b_lambdas, m, &theta); ++m) angles.push_back(theta);
      angles.push_back(0);
      for (double t : angles) {
        const double phase = PI * ((s.k - 1) * s.g_lambdas + s.b_lambdas) * std::fabs(std::sin(t));
        const double tolerance = 4 * DBL_EPSILON * (phase + double(n) * s.k);
        ASSERT_NEAR(arrangement_sources_intensity(s, n, t), direct_sum_intensity(s, n, t),
                    tolerance)
            << describe(s, n) << ", theta = " << t;
      }
    }
  }
}

TEST(physics, the_n_source_sum_is_one_where_every_wavelet_is_in_phase_again) {
  // N = 3: u = 3 pi is a false order of full height; nearby the formula
  // would divide zero by zero.
  const slits_geometry slit{20, 0, 1};
  for (double du : {0.0, 1e-12, -1e-10, 1e-7, 1e-3}) {
    SCOPED_TRACE(du);
    const double u = 3 * PI + du;
    EXPECT_NEAR(sources_intensity(u, 3), direct_sum_intensity(slit, 3, std::asin(u / (20 * PI))),
                1e-12);
    EXPECT_NEAR(sources_intensity(u, 3), 1.0, 1e-5);
  }
  EXPECT_DOUBLE_EQ(sources_intensity(0, 200), 1.0);
}

double difference(const slits_geometry& s, int n, double sine) {
  const double u = PI * s.b_lambdas * sine, v = PI * s.g_lambdas * sine;
  return std::fabs(sources_intensity(u, n) - slit_intensity(u)) * array_factor(v, s.k);
}

// The plain way: a scan of a million sines, every local maximum of the scan
// within 2 % of the highest then climbed by ternary search in its two steps.
double scanned_largest_difference(const slits_geometry& s, int n) {
  constexpr int32_t steps = 1 << 20;
  std::vector<double> d(steps + 1);
  for (int32_t i = 0; i <= steps; ++i) d[size_t(i)] = difference(s, n, double(i) / steps);
  const double highest = *std::max_element(d.begin(), d.end());
  double best = highest;
  for (int32_t i = 0; i <= steps; ++i) {
    const size_t k = size_t(i);
    if (d[k] < 0.98 * highest || (i > 0 && d[k - 1] > d[k]) || (i < steps && d[k + 1] > d[k]))
      continue;
    double lo = std::max(0, i - 1) / double(steps), hi = std::min(steps, i + 1) / double(steps);
    for (int j = 0; j < 100; ++j) {
      const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
      if (difference(s, n, a) < difference(s, n, b))
        lo = a;
      else
        hi = b;
    }
    best = std::max(best, difference(s, n, 0.5 * (lo + hi)));
  }
  return best;
}

TEST(physics, the_largest_difference_matches_a_brute_force_scan) {
  struct row {
    slits_geometry s;
    int n;
  };
  // Single slits below and beyond a false order, gratings with the largest
  // difference at a main maximum, in side lobes (g near b or below one
  // wavelength: every main maximum near a slit minimum) and at many nearly
  // equal peaks (N = 1, where it comes within 1e-5 of 1 at several orders).
  const row table[] = {
      {{3, 0, 1}, 3},       {{3, 0, 1}, 10},       {{3, 0, 1}, 50},     {{0.3, 0, 1}, 4},
      {{37.3, 0, 1}, 200},  {{4, 20, 5}, 10},      {{2.1, 7.3, 3}, 4},  {{10, 25, 10}, 7},
      {{11, 40, 50}, 30},   {{2, 4, 2}, 3},        {{2, 20, 100}, 100}, {{6.1, 13.7, 4}, 2},
      {{19.9, 20, 20}, 10}, {{5, 5.0001, 8}, 100}, {{0.8, 0.9, 20}, 2}, {{4.5, 4.6, 4}, 5},
      {{19.1, 20.3, 2}, 1}, {{17.8, 36.7, 8}, 1},
  };
  for (const row& r : table) {
    SCOPED_TRACE(describe(r.s, r.n));
    const double scan = scanned_largest_difference(r.s, r.n);
    const double found = largest_difference(r.s, r.n);
    EXPECT_NEAR(found, scan, 1e-6 * scan);
  }
}

TEST(physics, the_largest_difference_is_everything_at_a_false_order) {
  // One source is no slit at all: at the first minimum the difference is
  // the whole peak. Likewise N sources in a slit wider than N wavelengths:
  // at u = N pi they are all in phase while the slit is dark.
  EXPECT_NEAR(largest_difference({3, 0, 1}, 1), 1.0, 1e-12);
  EXPECT_NEAR(largest_difference({10, 0, 1}, 5), 1.0, 1e-12);
  EXPECT_NEAR(largest_difference({263, 0, 1}, 200), 1.0, 1e-12);
  // A grating whose 100th order falls on the false order u = 20 pi of N = 20.
  EXPECT_NEAR(largest_difference({100, 500, 100}, 20), 1.0, 1e-12);
  // Below a false order the difference stays small.
  EXPECT_LT(largest_difference({3, 0, 1}, 4), 0.1);
}

TEST(physics, the_largest_difference_shrinks_like_one_over_n_squared) {
  // For N >> b the sum's error is sin^2 u / N^2 (1/3 + u^2 / (15 N^2) + ...):
  // N^2 times the largest difference tends to 1/3 where some sin^2 u = 1
  // meets AF = 1, and what is left shrinks like 1/N^2 again. For the grating
  // with g = 2 b the odd orders lie at sin^2 u = 1. For the lesson's grating
  // (g = 5 b) the limit is some other constant.
  struct row {
    slits_geometry s;
    bool limit_is_a_third;
  };
  const row table[] = {{{3, 0, 1}, true}, {{2, 4, 5}, true}, {{2, 10, 5}, false}};
  for (const row& r : table) {
    SCOPED_TRACE(describe(r.s, 0));
    std::vector<double> scaled;
    for (int n = 25; n <= 400; n *= 2) scaled.push_back(double(n) * n * largest_difference(r.s, n));
    // Each doubling of N leaves a quarter of the remaining change.
    for (size_t i = 2; i < scaled.size(); ++i)
      EXPECT_NEAR((scaled[i - 1] - scaled[i - 2]) / (scaled[i] - scaled[i - 1]), 4.0, 0.1)
          << "N = " << (25 << i);
    if (r.limit_is_a_third) {
      for (size_t i = 0; i < scaled.size(); ++i) {
        const double n = 25 << i;
        EXPECT_GT(scaled[i], 1.0 / 3);
        EXPECT_LT((scaled[i] - 1.0 / 3) * n * n, 10.0) << "N = " << n;
      }
    }
  }
}

TEST(physics, the_phasor_chain_ends_where_the_sum_says) {
  const slits_geometry table[] = {{3.7, 0, 1}, {1.3, 4.1, 2}, {2, 10, 5}, {7.7, 23.3, 50}};
  for (const slits_geometry& s : table) {
    for (int n : {1, 2, 5, 10, 200}) {
      SCOPED_TRACE(describe(s, n));
      const size_t count = size_t(n) * size_t(s.k);
      std::vector<std::complex<double>> chain(count + 1, std::complex<double>(9, 9));
      for (double theta : {0.0, 0.01, 0.3, -0.7, 1.5}) {
        phasor_chain(s, n, theta, chain.data());
        EXPECT_EQ(chain[0], std::complex<double>(0, 0));
        for (size_t i = 0; i < count; ++i)
          ASSERT_NEAR(std::abs(chain[i + 1] - chain[i]), 1.0 / double(count), 1e-15);
        // The end: real by symmetry, with the sign of the amplitude of the
        // closed form, and the direct sum's intensity.
        const double u = slit_u(s.b_lambdas, theta), v = spacing_v(s.g_lambdas, theta);
        double amplitude = std::sin(u) / (n * std::sin(u / n));
        if (s.k > 1) amplitude *= std::sin(s.k * v) / (s.k * std::sin(v));
        if (theta == 0) amplitude = 1;
        const std::complex<double> end = chain[count];
        EXPECT_NEAR(end.imag(), 0, 1e-12) << "theta = " << theta;
        EXPECT_NEAR(end.real(), amplitude, 1e-12) << "theta = " << theta;
        EXPECT_NEAR(std::norm(end), direct_sum_intensity(s, n, theta), 1e-12);
      }
    }
  }
}

TEST(physics, the_phasor_chain_closes_at_slit_minima_and_at_zeros_of_the_array_factor) {
  const slits_geometry s{2, 10, 5};
  for (int n : {2, 5, 10, 200}) {
    SCOPED_TRACE("N = " + std::to_string(n));
    std::vector<std::complex<double>> chain(size_t(n) * 5 + 1);
    double theta = 0;
    ASSERT_TRUE(minimum_angle(s.b_lambdas, 1, &theta));  // u = pi
    phasor_chain(s, n, theta, chain.data());
    EXPECT_LT(std::abs(chain.back()), 1e-12);
    // K v = pi: the five slits' sums form a closed pentagon.
    phasor_chain(s, n, std::asin(1.0 / (5 * s.g_lambdas)), chain.data());
    EXPECT_LT(std::abs(chain.back()), 1e-12);
    EXPECT_GT(std::abs(chain[size_t(n)]), 0.1);  // while one slit's sum is not zero
  }
}

}  // namespace
