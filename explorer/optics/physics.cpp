// SPDX-License-Identifier: GPL-2.0-or-later
#include "physics.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

double slit_u(double b_lambdas, double theta) { return PI * b_lambdas * std::sin(theta); }

double spacing_v(double g_lambdas, double theta) { return PI * g_lambdas * std::sin(theta); }

double slit_intensity(double u) { return slit_intensity(u, std::sin(u)); }

double slit_intensity(double u, double sin_u) {
  if (u == 0) return 1.0;
  const double s = sin_u / u;
  return s * s;
}

namespace {

// (sin(n a) / (n sin a))^2, the interference of n equal wavelets a phase 2 a
// apart. Numerator and denominator are taken at the same distance d from the
// nearest multiple of pi (the signs vanish in the square): near such a
// multiple both are tiny, and reducing them apart would leave the quotient
// with the rounding of n a and a, not of d.
//
// sin x may be known already for one x (known_x, known_sin): where n d is
// that x, its sine is not taken again. The curves sample the slit's
// u = N a, and n d is u exactly wherever no multiple of pi is taken off
// and u / N times N rounds back to u, most of the samples.
double equal_wavelets(double a, int n, double known_x, double known_sin) {
  const double d = a - std::round(a / PI) * PI;
  // sin(n d) / (n sin d) = 1 - (n^2 - 1) d^2 / 6 + O(d^4) where the quotient
  // would divide zero by zero.
  if (std::fabs(d) < 1e-8) {
    const double q = 1.0 - (double(n) * n - 1.0) * d * d / 6.0;
    return q * q;
  }
  const double nd = n * d;
  const double q = (nd == known_x ? known_sin : std::sin(nd)) / (n * std::sin(d));
  return q * q;
}

// Nothing known: NaN equals no argument.
double equal_wavelets(double a, int n) { return equal_wavelets(a, n, NAN, 0); }

}  // namespace

double array_factor(double v, int k) { return k == 1 ? 1.0 : equal_wavelets(v, k); }

double exact_intensity(const slits_geometry& s, double theta) {
  const double sine = std::sin(theta);
  return slit_intensity(PI * s.b_lambdas * sine) * array_factor(PI * s.g_lambdas * sine, s.k);
}

double sources_intensity(double u, int n) { return equal_wavelets(u / n, n); }

double sources_intensity(double u, int n, double sin_u) {
  return equal_wavelets(u / n, n, u, sin_u);
}

double arrangement_sources_intensity(const slits_geometry& s, int n, double theta) {
  const double sine = std::sin(theta);
  return sources_intensity(PI * s.b_lambdas * sine, n) * array_factor(PI * s.g_lambdas * sine, s.k);
}

namespace {

// The phase of source i of slit j at theta, from its position relative to the
// arrangement's centre (the midpoint of the i-th of N equal strips): the
// phases are symmetric about zero, so the sum is real.
double source_phase(const slits_geometry& s, int n, int j, int i, double sine) {
  const double x = (j - 0.5 * (s.k - 1)) * s.g_lambdas + (i - 0.5 * (n - 1)) * s.b_lambdas / n;
  return 2 * PI * x * sine;
}

}  // namespace

double direct_sum_intensity(const slits_geometry& s, int n, double theta) {
  const double sine = std::sin(theta);
  std::complex<double> sum = 0;
  for (int j = 0; j < s.k; ++j)
    for (int i = 0; i < n; ++i) sum += std::polar(1.0, source_phase(s, n, j, i, sine));
  const double count = double(n) * s.k;
  return std::norm(sum) / (count * count);
}

void phasor_chain(const slits_geometry& s, int n, double theta, std::complex<double>* points) {
  const double sine = std::sin(theta);
  const double length = 1.0 / (double(n) * s.k);
  points[0] = 0;
  int32_t p = 0;
  for (int j = 0; j < s.k; ++j)
    for (int i = 0; i < n; ++i, ++p)
      points[p + 1] = points[p] + std::polar(length, source_phase(s, n, j, i, sine));
}

namespace {

double bisect_side_maximum(int m) {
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

}  // namespace

double side_maximum_u(int m) {
  // The roots never change, and every redraw's readouts ask for the first
  // few of them again for each wavelength shown: each is bisected once.
  constexpr int REMEMBERED = 64;
  static double remembered[REMEMBERED];  // 0 until found; every root lies beyond pi
  if (m < 1 || m >= REMEMBERED) return bisect_side_maximum(m);
  double& u = remembered[m];
  if (u == 0) u = bisect_side_maximum(m);
  return u;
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

bool main_maximum_angle(double g_lambdas, int m, double* theta) {
  return angle_of_sine(m / g_lambdas, theta);
}

int32_t first_missing_order(int32_t b_nm, int32_t g_nm) {
  if (b_nm <= 0 || g_nm <= 0) return 0;
  return g_nm / std::gcd(b_nm, g_nm);
}

// The largest difference. With sine = sin theta, u = pi b sine and
// v = pi g sine, I_N - I = AF(v) D(u) with D = S_N - S = sin^2 u F(u),
// F(u) = 1 / (N sin(u / N))^2 - 1 / u^2 >= 0 (N |sin(u / N)| <= |u|). AF
// has its main maxima of height 1 at v = m pi, at most 1 / (K sin w)^2 at
// the distance w from them; F is smooth between the false orders
// u = j N pi and rises on (0, N pi). A search by bounds over pieces of the
// sine: the piece with the highest upper bound of AF D is split until it is
// an eighth of the fastest oscillation wide (pi in u, pi / K in v); there a
// climb takes its maximum. Pieces whose bound cannot beat the best value
// found are dropped, which leaves, at a grating, mostly the main maxima that
// come near the best one. The answer is within the tolerance of the true
// maximum; a redraw asks for it, so it must cost little even at 1300
// orders of 100 slits.
namespace {

constexpr double LARGEST_DIFFERENCE_TOLERANCE = 1e-7;  // relative, on the maximum
constexpr double CLIMB_TOLERANCE = 1e-6;               // of the piece's width, in sin theta
constexpr int32_t CLIMB_STEPS = 100;

enum piece_kind : int16_t {
  PIECE_PERIOD,      // a grating's period around a main maximum, AF taken as 1
  PIECE_MAIN_LOBE,   // within pi / K of the main maximum in v: AF falls from 1 to 0
  PIECE_SIDE_LOBES,  // beyond, up to halfway to the next main maximum; all of one slit
};

struct difference_piece {
  double lo, hi;  // sin theta
  double bound;   // AF D is below this on [lo, hi]
  int32_t order;  // the main maximum the piece belongs to (gratings)
  piece_kind kind;
};

struct difference_search {
  slits_geometry s;
  int n;
  double cell;  // the width in sin theta left to the climb
  double best;
};

double difference_at(const difference_search& d, double sine) {
  const double u = PI * d.s.b_lambdas * sine;
  const double slit = std::fabs(sources_intensity(u, d.n) - slit_intensity(u));
  return d.s.k == 1 ? slit : slit * array_factor(PI * d.s.g_lambdas * sine, d.s.k);
}

// The range of sin^2 x over [x1, x2]: 1 if a crest (pi / 2 + k pi) lies
// within, 0 if a zero (k pi) does, else at the ends, sin^2 being monotonic
// between crests and zeros.
struct sine_squared_range {
  double low, high;
};

sine_squared_range sine_squared_over(double x1, double x2) {
  if (x2 - x1 >= PI) return {0.0, 1.0};
  const double s1 = std::sin(x1), s2 = std::sin(x2);
  sine_squared_range r{std::min(s1 * s1, s2 * s2), std::max(s1 * s1, s2 * s2)};
  if (std::ceil(x1 / PI) * PI <= x2) r.low = 0;
  if (PI / 2 + std::ceil((x1 - PI / 2) / PI) * PI <= x2) r.high = 1;
  return r;
}

// F(u) N^2 = 1 / sin^2 a - 1 / a^2 with a = u / N, by its series where the
// two terms would cancel.
double scaled_f(double a) {
  if (a < 0.1) {
    const double a2 = a * a;
    return 1.0 / 3 + a2 * (1.0 / 15 + a2 * (2.0 / 189 + a2 * (1.0 / 675 + a2 * 2.0 / 10395)));
  }
  const double s = std::sin(a);
  return 1.0 / (s * s) - 1.0 / (a * a);
}

// S_N over [u1, u2]: with w the distance of a = u / N from the nearest
// multiple of pi, S_N falls with w across the lobe w < pi / N (the main
// maximum or a false order) and stays below sin^2 u / (N sin w)^2 beyond.
// The lobe's own fall keeps the bound tight near a false order, where the
// quotient of the two small sines taken at different ends would not be.
double sources_bound(int n, double u1, double u2, double crest) {
  const double a1 = u1 / n, a2 = u2 / n;
  const double j = std::round(0.5 * (a1 + a2) / PI);
  const double w1 = a1 - j * PI, w2 = a2 - j * PI;
  const double near = w1 <= 0 && w2 >= 0 ? 0.0 : std::min(std::fabs(w1), std::fabs(w2));
  const double far = std::max(std::fabs(w1), std::fabs(w2)), lobe = PI / n;
  double bound = near < lobe ? equal_wavelets(near, n) : 0.0;
  if (far > lobe) {
    const double s1 = std::sin(std::max(near, lobe)), s2 = std::sin(far);
    bound = std::max(bound, std::min(1.0, crest / (double(n) * n * std::min(s1 * s1, s2 * s2))));
  }
  return bound;
}

// D over [u1, u2], two ways: sin^2 u F(u), and the highest S_N less the
// lowest S, the closer one near the false orders. Also the largest F, for
// the bound of the side lobes (infinite at a false order).
struct slit_bounds {
  double bound, f;
};

slit_bounds slit_bound(const difference_search& d, double u1, double u2) {
  if (u2 <= 0) return {0.0, 0.0};
  const double nn = double(d.n) * d.n;
  const sine_squared_range wave = sine_squared_over(u1, u2);
  const double by_extremes = sources_bound(d.n, u1, u2, wave.high) - wave.low / (u2 * u2);
  double f;
  if (u2 < d.n * PI) {
    f = scaled_f(u2 / d.n) / nn;  // F rises up to the first false order
  } else {
    // 1 / (N sin a)^2 is largest where sin^2 a is smallest.
    const sine_squared_range strip = sine_squared_over(u1 / d.n, u2 / d.n);
    if (strip.low == 0) return {by_extremes, HUGE_VAL};
    f = 1.0 / (nn * strip.low) - 1.0 / (u2 * u2);
  }
  return {std::min(by_extremes, wave.high * f), f};
}

// AF D over the piece, AF bounded apart from D and together with D's
// sin^2 u. Apart: in the main lobe AF falls with the distance w from the
// main maximum, so its value at the nearer end bounds it; beyond,
// AF <= sin^2(K w) / (K sin w)^2. That loses much where sin u and sin w are
// both small and grow together (g near b puts every main maximum near a
// slit minimum), so together: AF sin^2 u = sin^2(K w) (sin u / sin w)^2 / K^2
// where |sin u| grows at most like b / g times w and sin w at least like
// its chord; the quotient of two such lines is largest at an end. At the
// main maximum itself, w / sin w rises with w instead.
void bound_piece(const difference_search& d, difference_piece* p) {
  const double ub = PI * d.s.b_lambdas;
  const slit_bounds slit = slit_bound(d, ub * p->lo, ub * p->hi);
  if (d.s.k == 1 || p->kind == PIECE_PERIOD) {
    p->bound = slit.bound;
    return;
  }
  const double w_lo = PI * (d.s.g_lambdas * p->lo - p->order);
  const double w_hi = PI * (d.s.g_lambdas * p->hi - p->order);
  const bool right = w_lo + w_hi > 0;  // of the main maximum
  const double near = std::max(0.0, right ? w_lo : -w_hi), far = right ? w_hi : -w_lo;
  const double k = d.s.k, crest = sine_squared_over(k * near, k * far).high;
  const double sin_near = std::sin(near), sin_far = std::sin(far);
  double apart;
  if (p->kind == PIECE_MAIN_LOBE) {
    const double q = near > 0 ? std::sin(k * near) / (k * sin_near) : 1.0;
    apart = q * q;
  } else {
    apart = std::min(1.0, crest / (k * k * sin_near * sin_near));
  }
  const double rise = std::fabs(std::sin(ub * (right ? p->lo : p->hi)));
  const double c = d.s.b_lambdas / d.s.g_lambdas;
  const double amplitude =
      near > 0
          ? std::sqrt(crest) / k * std::max(rise / sin_near, (rise + c * (far - near)) / sin_far)
          : rise + c / k * std::sqrt(crest) * far / sin_far;
  p->bound = std::min(apart * slit.bound, amplitude * amplitude * slit.f);
}

// The maximum on a piece narrow enough to hold a single hump, by Brent's
// search: parabolas through the three best points, golden sections where a
// parabola would step outside or too far. The ends count as well, where the
// piece rises or falls throughout.
void climb(difference_search* d, double lo, double hi) {
  constexpr double c = 0.3819660112501051;  // (3 - sqrt 5) / 2
  const double tol = CLIMB_TOLERANCE * (hi - lo);
  d->best = std::max({d->best, difference_at(*d, lo), difference_at(*d, hi)});
  // Minimises -D: x the best point so far, w the second best, v the previous w.
  double x = lo + c * (hi - lo), w = x, v = x;
  double fx = -difference_at(*d, x), fw = fx, fv = fx;
  double step = 0, last = 0;  // the latest step, and the one before it
  for (int32_t i = 0; i < CLIMB_STEPS; ++i) {
    const double mid = 0.5 * (lo + hi);
    if (std::fabs(x - mid) <= 2 * tol - 0.5 * (hi - lo)) break;
    bool golden = true;
    if (std::fabs(last) > tol) {
      const double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2 * (q - r);
      if (q > 0) p = -p;
      q = std::fabs(q);
      // Taken only if it lands inside and moves less than half the step
      // before last: else the parabola is no good guide.
      if (std::fabs(p) < std::fabs(0.5 * q * last) && p > q * (lo - x) && p < q * (hi - x)) {
        last = step;
        step = p / q;
        const double u = x + step;
        if (u - lo < 2 * tol || hi - u < 2 * tol) step = std::copysign(tol, mid - x);
        golden = false;
      }
    }
    if (golden) {
      last = x >= mid ? lo - x : hi - x;
      step = c * last;
    }
    const double u = std::fabs(step) >= tol ? x + step : x + std::copysign(tol, step);
    const double fu = -difference_at(*d, u);
    if (fu <= fx) {
      (u >= x ? lo : hi) = x;
      v = w, fv = fw;
      w = x, fw = fx;
      x = u, fx = fu;
    } else {
      (u < x ? lo : hi) = u;
      if (fu <= fw || w == x) {
        v = w, fv = fw;
        w = u, fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u, fv = fu;
      }
    }
  }
  d->best = std::max(d->best, -fx);
}

bool lower_bound_first(const difference_piece& a, const difference_piece& b) {
  return a.bound < b.bound;
}

}  // namespace

double largest_difference(const slits_geometry& s, int n) {
  const double b = s.b_lambdas, g = s.g_lambdas, lobe = 1.0 / s.k;
  if (b <= 0) return 0.0;
  difference_search d{s, n, 1.0 / (8 * b), 0};
  if (s.k > 1) d.cell = std::min(d.cell, 1.0 / (8 * s.k * g));
  std::vector<difference_piece> heap;
  auto add = [&](double lo, double hi, int32_t order, piece_kind kind) {
    difference_piece p{std::max(lo, 0.0), std::min(hi, 1.0), 0, order, kind};
    if (p.hi <= p.lo) return;
    bound_piece(d, &p);
    if (p.bound <= d.best * (1 + LARGEST_DIFFERENCE_TOLERANCE)) return;
    heap.push_back(p);
    std::push_heap(heap.begin(), heap.end(), lower_bound_first);
  };
  if (s.k == 1) {
    // Pieces between the zeros of sin u.
    for (int32_t j = 0; j < b; ++j) add(j / b, (j + 1) / b, 0, PIECE_SIDE_LOBES);
  } else {
    // A period around each main maximum sin theta = m / g; one bound for it
    // spares most of them a closer look.
    for (int32_t m = 0; m - 0.5 < g; ++m) add((m - 0.5) / g, (m + 0.5) / g, m, PIECE_PERIOD);
  }
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), lower_bound_first);
    const difference_piece p = heap.back();
    heap.pop_back();
    if (p.bound <= d.best * (1 + LARGEST_DIFFERENCE_TOLERANCE)) break;
    if (p.kind == PIECE_PERIOD) {
      // The main lobe on either side of the main maximum, then the side
      // lobes (none for K = 2, whose main lobe fills the period).
      const double m = p.order;
      if (m <= g) d.best = std::max(d.best, difference_at(d, m / g));
      add((m - 0.5) / g, (m - lobe) / g, p.order, PIECE_SIDE_LOBES);
      add((m - lobe) / g, m / g, p.order, PIECE_MAIN_LOBE);
      add(m / g, (m + lobe) / g, p.order, PIECE_MAIN_LOBE);
      add((m + lobe) / g, (m + 0.5) / g, p.order, PIECE_SIDE_LOBES);
      continue;
    }
    if (p.hi - p.lo <= d.cell) {
      climb(&d, p.lo, p.hi);
      continue;
    }
    const double mid = 0.5 * (p.lo + p.hi);
    d.best = std::max(d.best, difference_at(d, mid));
    add(p.lo, mid, p.order, p.kind);
    add(mid, p.hi, p.order, p.kind);
  }
  return d.best;
}

double screen_position(double l, double theta) { return l * std::tan(theta); }

double implied_wavelength(double d, double theta, int m) { return d * std::sin(theta) / m; }
