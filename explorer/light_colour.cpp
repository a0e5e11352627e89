// SPDX-License-Identifier: GPL-2.0-or-later
#include "explorer/light_colour.h"

#include <algorithm>
#include <cmath>

cmf_row cmf_at(double nm) {
  const double pos = (nm - CMF_FIRST_NM) / CMF_STEP_NM;
  if (pos <= 0) return cie1931_cmf[0];
  if (pos >= CMF_ROWS - 1) return cie1931_cmf[CMF_ROWS - 1];
  const int i = int(pos);
  const double f = pos - i;
  const cmf_row& a = cie1931_cmf[i];
  const cmf_row& b = cie1931_cmf[i + 1];
  return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}

void xyz_to_linear_srgb(double x, double y, double z, double rgb[3]) {
  // IEC 61966-2-1, D65 white.
  rgb[0] = 3.2406 * x - 1.5372 * y - 0.4986 * z;
  rgb[1] = -0.9689 * x + 1.8758 * y + 0.0415 * z;
  rgb[2] = 0.0557 * x - 0.2040 * y + 1.0570 * z;
}

double srgb_encode(double linear) {
  if (linear <= 0.0031308) return 12.92 * linear;
  return 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

void wavelength_srgb(double nm, double rgb[3]) {
  // The standard observer's chromaticity hardly moves below 400 nm and
  // beyond 680 nm, but there the fit's tails drift from it: its y-bar comes
  // out several times too large, which would turn violet sky-blue and deep
  // red green. The colours of 400 and 680 nm stand for the ends.
  const cmf_row c = cmf_at(std::clamp(nm, double(HUE_FIRST_NM), double(HUE_LAST_NM)));
  xyz_to_linear_srgb(c.x, c.y, c.z, rgb);
  // Spectral colours lie outside the sRGB gamut; adding white keeps the hue.
  const double lowest = std::min({rgb[0], rgb[1], rgb[2]});
  if (lowest < 0)
    for (int i = 0; i < 3; ++i) rgb[i] -= lowest;
  const double highest = std::max({rgb[0], rgb[1], rgb[2]});
  for (int i = 0; i < 3; ++i) rgb[i] = srgb_encode(highest > 0 ? rgb[i] / highest : 0.0);
}

rgb6 wavelength_rgb6(double nm) {
  double rgb[3];
  wavelength_srgb(nm, rgb);
  auto six = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 63.0)); };
  return {six(rgb[0]), six(rgb[1]), six(rgb[2])};
}
