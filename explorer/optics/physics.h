// SPDX-License-Identifier: GPL-2.0-or-later
// Fraunhofer diffraction at K slits of width b, spacing g (K = 1: a single
// slit): the exact intensity, the sum of N point sources spread evenly across
// each slit (Huygens made quantitative), the minima and maxima, the missing
// orders, the phasors. Nothing here draws.
//
// Lengths are in wavelengths (b / lambda, g / lambda) unless a name says nm;
// angles are in radians.
#pragma once

#include <complex>
#include <cstdint>

constexpr double PI = 3.14159265358979323846;

struct slits_geometry {
  double b_lambdas;  // slit width / lambda
  double g_lambdas;  // spacing / lambda (unused for one slit)
  int k;             // number of slits, >= 1
};

// u = pi b sin(theta) / lambda, v = pi g sin(theta) / lambda.
double slit_u(double b_lambdas, double theta);
double spacing_v(double g_lambdas, double theta);

// One slit, exact: (sin u / u)^2; 1 at u = 0.
double slit_intensity(double u);
// The same with sin u given, for a caller that needs it twice.
double slit_intensity(double u, double sin_u);

// K slits' interference: (sin K v / (K sin v))^2; 1 where sin v = 0.
double array_factor(double v, int k);

// The exact I / I0 of the arrangement: (sin u / u)^2 (sin K v / (K sin v))^2.
double exact_intensity(const slits_geometry& s, double theta);

// N sources in one slit: (sin(N a) / (N sin a))^2 with a = u / N; 1 where
// sin a = 0, where every wavelet arrives in phase again.
double sources_intensity(double u, int n);
// The same, bit for bit, with sin u given: the sine of N a is the one of u
// wherever N a is u again, and then it is not taken a second time.
double sources_intensity(double u, int n, double sin_u);

// The N K sources of the arrangement, summed in closed form:
// sources_intensity(u, N) array_factor(v, K).
double arrangement_sources_intensity(const slits_geometry& s, int n, double theta);

// The same, as the plain sum of the N K wavelets (to check the closed form).
double direct_sum_intensity(const slits_geometry& s, int n, double theta);

// u of the m-th side maximum of one slit (m >= 1), the root of tan u = u
// between m pi and m pi + pi / 2, found by bisection to the last bit.
double side_maximum_u(int m);

// The m-th slit minimum, sin theta = m lambda / b; the m-th side maximum of
// one slit, sin theta = u_m lambda / (pi b); the m-th main maximum of the
// arrangement, sin theta = m lambda / g: on the positive side; false when
// the angle would pass 90 degrees.
bool minimum_angle(double b_lambdas, int m, double* theta);
bool side_maximum_angle(double b_lambdas, int m, double* theta);
bool main_maximum_angle(double g_lambdas, int m, double* theta);

// The first main maximum that falls on a slit minimum (m b / g a whole
// number): g / gcd(b, g) in whole nanometres; every multiple is missing too.
int32_t first_missing_order(int32_t b_nm, int32_t g_nm);

// The largest |I_N - I| over 0 <= theta <= 90 degrees (the curves are even
// in theta), for the arrangement's N K sources.
double largest_difference(const slits_geometry& s, int n);

// The N K phasors of the sources at theta, head to tail from 0, each
// 1 / (N K) long, slit after slit, and turned so that the sum
// (points[N K]) lies on the real axis: N K + 1 points.
void phasor_chain(const slits_geometry& s, int n, double theta, std::complex<double>* points);

// The screen: x = L tan theta, and the wavelength a measured angle implies
// for order m: lambda = d sin theta / m (d = g for main maxima, b for slit
// minima).
double screen_position(double l, double theta);
double implied_wavelength(double d, double theta, int m);
