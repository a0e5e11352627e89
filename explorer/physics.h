// SPDX-License-Identifier: GPL-2.0-or-later
// Diffraction at a single slit: the exact intensity, the sum of N point
// sources spread evenly across the slit (Huygens made quantitative), the
// minima, the side maxima and the phasor chain. Nothing here draws.
//
// Slit widths are in wavelengths (b / lambda) and angles in radians.
#pragma once

#include <complex>

constexpr double PI = 3.14159265358979323846;

// u = pi b sin(theta) / lambda.
double slit_u(double b_lambdas, double theta);

// The exact curve I / I0 = (sin u / u)^2; 1 at u = 0.
double slit_intensity(double u);

// N sources: I_N / I0 = (sin(N a) / (N sin a))^2 with a = u / N; 1 where
// sin a = 0, where every wavelet arrives in phase again.
double sources_intensity(double u, int n);

// u of the m-th side maximum (m >= 1), the root of tan u = u between m pi
// and m pi + pi / 2, found by bisection to the last bit.
double side_maximum_u(int m);

// The m-th minimum, sin theta = m lambda / b, and the m-th side maximum,
// sin theta = u_m lambda / (pi b), on the positive side; false when the
// angle would pass 90 degrees ("kein Minimum").
bool minimum_angle(double b_lambdas, int m, double* theta);
bool side_maximum_angle(double b_lambdas, int m, double* theta);

// The largest |I_N - I| over 0 <= u <= u_max (the curves are even in u).
double largest_difference(double u_max, int n);

// The N phasors of the sources at u, head to tail from 0, each 1 / N long,
// turning by 2u / N from one source to the next and centred so that the
// sum (points[n]) lies on the real axis: n + 1 points.
void phasor_chain(double u, int n, std::complex<double>* points);
