// SPDX-License-Identifier: GPL-2.0-or-later
#include "explorer/physics.h"

#include <algorithm>
#include <cmath>

double slit_u(double b_lambdas, double theta) { return PI * b_lambdas * std::sin(theta); }

double slit_intensity(double u) {
  if (u == 0) return 1.0;
  const double s = std::sin(u) / u;
  return s * s;
}

double sources_intensity(double u, int n) {
  // Numerator and denominator are taken at the same distance d from the
  // nearest multiple of pi (the signs vanish in the square): near such a
  // multiple both are tiny, and reducing them apart would leave the quotient
  // with the rounding of n a and a, not of d.
  const double a = u / n;
  const double d = a - std::round(a / PI) * PI;
  // sin(N d) / (N sin d) = 1 - (N^2 - 1) d^2 / 6 + O(d^4) where the quotient
  // would divide zero by zero.
  if (std::fabs(d) < 1e-8) {
    const double q = 1.0 - (double(n) * n - 1.0) * d * d / 6.0;
    return q * q;
  }
  const double q = std::sin(n * d) / (n * std::sin(d));
  return q * q;
}

double side_maximum_u(int m) {
  // tan u = u where sin u - u cos u = 0; that function changes sign across
  // (m pi, m pi + pi / 2), where tan u runs from 0 to infinity.
  auto f = [](double u) { return std::sin(u) - u * std::cos(u); };
  double lo = m * PI, hi = m * PI + PI / 2;
  const bool rising = f(lo) < 0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (mid <= lo || mid >= hi) break;
    if ((f(mid) < 0) == rising)
      lo = mid;
    else
      hi = mid;
  }
  return 0.5 * (lo + hi);
}

namespace {

bool angle_of_sine(double s, double* theta) {
  if (s > 1.0) return false;
  *theta = std::asin(s);
  return true;
}

}  // namespace

bool minimum_angle(double b_lambdas, int m, double* theta) {
  return angle_of_sine(m / b_lambdas, theta);
}

bool side_maximum_angle(double b_lambdas, int m, double* theta) {
  return angle_of_sine(side_maximum_u(m) / (PI * b_lambdas), theta);
}

double largest_difference(double u_max, int n) {
  auto diff = [n](double u) { return std::fabs(sources_intensity(u, n) - slit_intensity(u)); };
  // A fine grid finds the highest hump; a golden-section search climbs it.
  const double step = PI / 256;
  double best_u = 0, best = diff(0);
  for (double u = step; u < u_max + step; u += step) {
    const double v = diff(std::min(u, u_max));
    if (v > best) {
      best = v;
      best_u = std::min(u, u_max);
    }
  }
  double lo = std::max(0.0, best_u - step), hi = std::min(u_max, best_u + step);
  const double r = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 60; ++i) {
    const double a = hi - r * (hi - lo), b = lo + r * (hi - lo);
    if (diff(a) < diff(b))
      lo = a;
    else
      hi = b;
  }
  return std::max(best, diff(0.5 * (lo + hi)));
}

void phasor_chain(double u, int n, std::complex<double>* points) {
  const double a = u / n;
  points[0] = 0;
  for (int k = 0; k < n; ++k)
    points[k + 1] = points[k] + std::polar(1.0 / n, (2.0 * k - (n - 1)) * a);
}
