// SPDX-License-Identifier: GPL-2.0-or-later
// The colour of monochromatic light: the CIE 1931 colour-matching functions
// and their conversion to sRGB, down to the 6 bits per channel that a colour
// register takes.
#pragma once

#include <cstdint>

struct cmf_row {
  double x, y, z;  // x-bar, y-bar, z-bar
};

constexpr int CMF_FIRST_NM = 380;
constexpr int CMF_STEP_NM = 5;
constexpr int CMF_ROWS = 75;  // 380 to 750 nm

extern const cmf_row cie1931_cmf[CMF_ROWS];

// The colour-matching functions at any wavelength of the table's range,
// linear between its rows; the range's ends outside it.
cmf_row cmf_at(double nm);

// Linear sRGB (D65) of a CIE XYZ colour; may lie outside 0..1.
void xyz_to_linear_srgb(double x, double y, double z, double rgb[3]);

// The sRGB transfer function: linear 0..1 to encoded 0..1.
double srgb_encode(double linear);

// The light's colour, encoded sRGB 0..1 per channel: the spectral colour
// brought into the gamut by adding white, then scaled to full brightness,
// so that every wavelength shows its hue at the screen's best.
// Outside HUE_FIRST_NM..HUE_LAST_NM the colour of the nearer end is used.
constexpr int HUE_FIRST_NM = 400, HUE_LAST_NM = 680;
void wavelength_srgb(double nm, double rgb[3]);

struct rgb6 {
  uint8_t r, g, b;  // 0..63
};
rgb6 wavelength_rgb6(double nm);
