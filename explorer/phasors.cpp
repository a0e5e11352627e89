// SPDX-License-Identifier: GPL-2.0-or-later
// The phasor panel: the N wavelets' phasors at the chosen angle head to tail
// in the light's colour, their sum in white, and the two intensities there.
// At a minimum the chain closes on itself and the sum vanishes.
#include <algorithm>
#include <complex>
#include <vector>

#include "explorer/explorer.h"
#include "explorer/physics.h"
#include "toolkit/graphics/graphics.h"

namespace {

// The straight chain (at 0 degrees) is 1 long; it fills this part of the width.
constexpr double CHAIN_FILL = 0.86;

void values(double exact, double sum) {
  const int16_t fill = gfillcolor(LIGHTGRAY);
  const screen_box p = PHASOR_PANEL;
  gbar(float(p.x0 + 3), float(PHASOR_AREA.y1 + 3), float(p.x1 - 3), float(p.y1 - 3));
  gfillcolor(fill);
  gcolor(BLACK);
  const float x = float(p.x0 + 7);
  explorer_text(x, float(PHASOR_AREA.y1 + 15), ("I\x04/I\x03 = " + german_number(sum, 4)).c_str());
  explorer_text(x, float(PHASOR_AREA.y1 + 27), ("I/I\x03  = " + german_number(exact, 4)).c_str());
}

}  // namespace

void draw_phasors() {
  const int n = source_count();
  const double u = slit_u(slit_b_lambdas(), theta_degrees() * PI / 180.0);
  std::vector<std::complex<double>> chain(size_t(n) + 1);
  phasor_chain(u, n, chain.data());

  // Centred on the chain's extent, at one scale for every angle.
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (const std::complex<double>& p : chain) {
    x0 = std::min(x0, p.real());
    x1 = std::max(x1, p.real());
    y0 = std::min(y0, p.imag());
    y1 = std::max(y1, p.imag());
  }
  const screen_box a = PHASOR_AREA;
  const double half_w = 0.5 / CHAIN_FILL;
  const double half_h = half_w * (a.y1 - a.y0) / (a.x1 - a.x0);
  const double cx = 0.5 * (x0 + x1), cy = 0.5 * (y0 + y1);
  gviewport(a.x0, a.y0, a.x1, a.y1);
  gwindow(float(cx - half_w), float(cx + half_w), float(cy - half_h), float(cy + half_h));
  gclear(BLACK);
  gthick(0);
  gcolor(LIGHT);
  gmove(0, 0);
  for (int k = 1; k <= n; ++k)
    gdraw(float(chain[size_t(k)].real()), float(chain[size_t(k)].imag()));
  gcolor(SUM_COLOR);
  gthick(n > 1 ? 1 : 0);
  gmove(0, 0);
  gdraw(float(chain[size_t(n)].real()), float(chain[size_t(n)].imag()));
  gthick(0);
  use_screen_layout();
  values(slit_intensity(u), std::norm(chain[size_t(n)]));
}
