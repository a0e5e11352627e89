// SPDX-License-Identifier: GPL-2.0-or-later
// White light at one angle: each sample of the spectrum's exact intensity
// and that of the N K sources, for the plot and the screen band.
#include <cmath>

#include "explorer.h"
#include "light_colour.h"
#include "physics.h"

namespace {

// White light needs each curve at 75 wavelengths for every sample: through
// the library's sine that took 17 ms for the plot alone. The sine here
// reduces by pi in three parts (Cody and Waite) and sums the Taylor series to
// the 17th power, good to some 1e-13, and the interference of equal wavelets
// is taken as physics.cpp takes it, at the distance from the nearest multiple
// of pi.
constexpr double SHIFT = 0x1.8p52;  // added and taken away, rounds to a whole number
constexpr double PI_A = 0x1.921fb5p1, PI_B = 0x1.110b46p-25, PI_C = 0x1.1a62633145c07p-53;

double whole(double x) { return (x + SHIFT) - SHIFT; }

// x less its nearest multiple k pi; k's products are exact while |k| < 2^26.
double reduced(double x, double* k) {
  *k = whole(x * (1 / PI));
  return ((x - *k * PI_A) - *k * PI_B) - *k * PI_C;
}

// sin r for |r| <= pi / 2: the series' coefficients are 1 / 3!, 1 / 5!, ...
double sin_reduced(double r) {
  constexpr double C3 = -1.0 / 6, C5 = 1.0 / 120, C7 = -1.0 / 5040, C9 = 1.0 / 362880,
                   C11 = -1.0 / 39916800, C13 = 1.0 / 6227020800, C15 = -1.0 / 1307674368000,
                   C17 = 1.0 / 355687428096000;
  const double r2 = r * r;
  const double p =
      C3 + r2 * (C5 + r2 * (C7 + r2 * (C9 + r2 * (C11 + r2 * (C13 + r2 * (C15 + r2 * C17))))));
  return r + r * r2 * p;
}

double quick_sin(double x) {
  double k = 0;
  const double s = sin_reduced(reduced(x, &k));
  return k - 2 * whole(0.5 * k) != 0 ? -s : s;  // odd k
}

// (sin(n a) / (n sin a))^2.
double quick_wavelets(double a, int n) {
  double k = 0;
  const double d = reduced(a, &k);
  if (std::fabs(d) < 1e-8) {
    const double q = 1.0 - (double(n) * n - 1.0) * d * d / 6.0;
    return q * q;
  }
  const double q = quick_sin(n * d) / (n * sin_reduced(d));
  return q * q;
}

}  // namespace

void white_intensities(double sine, double* exact, double* sums) {
  static const auto per_nm = [] {
    struct table {
      double of[WHITE_SAMPLES];
    } t{};
    for (int i = 0; i < WHITE_SAMPLES; ++i) t.of[i] = PI / white_spectrum[i].nm;
    return t;
  }();
  const int k = slits(), n = source_count();
  const double b = explorer.set.b_nm * sine, g = explorer.set.g_nm * sine;
  for (int i = 0; i < WHITE_SAMPLES; ++i) {
    const double u = b * per_nm.of[i];
    const double array = k > 1 ? quick_wavelets(g * per_nm.of[i], k) : 1.0;
    const double slit = u == 0 ? 1.0 : quick_sin(u) / u;
    exact[i] = slit * slit * array;
    if (sums != nullptr) sums[i] = quick_wavelets(u / n, n) * array;
  }
}
