// SPDX-License-Identifier: GPL-2.0-or-later
// The light's colour: the embedded colour-matching functions against the
// CIE 1931 standard observer's published values and against the fit they
// were tabulated from, and the sRGB conversion against its defining points.
#include <gtest/gtest.h>

#include <cmath>

#include "explorer/light_colour.h"

namespace {

double lobe(double l, double mean, double below, double above) {
  const double t = (l - mean) / (l < mean ? below : above);
  return std::exp(-0.5 * t * t);
}

TEST(light_colour, the_table_is_the_multi_lobe_fit_every_5_nm) {
  for (int i = 0; i < CMF_ROWS; ++i) {
    const double l = CMF_FIRST_NM + CMF_STEP_NM * i;
    SCOPED_TRACE(l);
    const double x = 1.056 * lobe(l, 599.8, 37.9, 31.0) + 0.362 * lobe(l, 442.0, 16.0, 26.7) -
                     0.065 * lobe(l, 501.1, 20.4, 26.2);
    const double y = 0.821 * lobe(l, 568.8, 46.9, 40.5) + 0.286 * lobe(l, 530.9, 16.3, 31.1);
    const double z = 1.217 * lobe(l, 437.0, 11.8, 36.0) + 0.681 * lobe(l, 459.0, 26.0, 13.8);
    EXPECT_NEAR(cie1931_cmf[i].x, x, 5e-7);
    EXPECT_NEAR(cie1931_cmf[i].y, y, 5e-7);
    EXPECT_NEAR(cie1931_cmf[i].z, z, 5e-7);
  }
}

TEST(light_colour, the_functions_match_the_published_standard_observer) {
  struct row {
    double nm, x, y, z;
  };
  // CIE 1931 2-degree observer, as tabulated by the CIE.
  const row table[] = {{400, 0.01431, 0.000396, 0.06785}, {450, 0.3362, 0.0380, 1.7721},
                       {500, 0.0049, 0.3230, 0.2720},     {550, 0.4334, 0.9950, 0.0087},
                       {555, 0.5121, 1.0000, 0.0057},     {600, 1.0622, 0.6310, 0.0008},
                       {650, 0.2835, 0.1070, 0.0000},     {700, 0.0114, 0.0041, 0.0000}};
  for (const row& r : table) {
    SCOPED_TRACE(r.nm);
    const cmf_row c = cmf_at(r.nm);
    EXPECT_NEAR(c.x, r.x, 0.01);
    EXPECT_NEAR(c.y, r.y, 0.01);
    EXPECT_NEAR(c.z, r.z, 0.01);
  }
}

TEST(light_colour, between_rows_the_functions_are_interpolated_and_clamped_outside) {
  const cmf_row a = cie1931_cmf[34], b = cie1931_cmf[35];  // 550 and 555 nm
  const cmf_row m = cmf_at(552.5);
  EXPECT_DOUBLE_EQ(m.y, 0.5 * (a.y + b.y));
  EXPECT_DOUBLE_EQ(cmf_at(370).x, cie1931_cmf[0].x);
  EXPECT_DOUBLE_EQ(cmf_at(760).x, cie1931_cmf[CMF_ROWS - 1].x);
}

TEST(light_colour, the_srgb_matrix_takes_d65_white_to_white_and_the_transfer_is_continuous) {
  double rgb[3];
  xyz_to_linear_srgb(0.95047, 1.0, 1.08883, rgb);
  for (double v : rgb) EXPECT_NEAR(v, 1.0, 0.001);
  EXPECT_NEAR(srgb_encode(0.0031308), 0.0031308 * 12.92, 1e-6);
  EXPECT_NEAR(srgb_encode(0.0031309), 0.0031308 * 12.92, 1e-5);
  EXPECT_NEAR(srgb_encode(1.0), 1.0, 1e-12);
  EXPECT_NEAR(srgb_encode(0.5), 0.735357, 1e-6);
}

TEST(light_colour, wavelengths_get_their_hues_at_full_brightness_in_six_bits) {
  struct row {
    int nm;
    int strongest;  // 0 red, 1 green, 2 blue
  };
  const row table[] = {{380, 2}, {400, 2}, {450, 2}, {520, 1},
                       {550, 1}, {610, 0}, {700, 0}, {750, 0}};
  // The ends hold the colours of 400 and 680 nm, where the fit is still true.
  EXPECT_EQ(wavelength_rgb6(380).r, wavelength_rgb6(400).r);
  EXPECT_EQ(wavelength_rgb6(750).g, wavelength_rgb6(680).g);
  for (const row& r : table) {
    SCOPED_TRACE(r.nm);
    const rgb6 c = wavelength_rgb6(r.nm);
    const int v[3] = {c.r, c.g, c.b};
    EXPECT_EQ(v[r.strongest], 63);
    for (int i = 0; i < 3; ++i) {
      if (i != r.strongest) {
        EXPECT_LT(v[i], 63);
      }
    }
  }
  // Violet holds red, yellow holds no blue to speak of, red no green.
  for (int nm : {380, 390, 400, 420}) {
    EXPECT_GT(wavelength_rgb6(nm).r, 20) << nm;
    EXPECT_EQ(wavelength_rgb6(nm).g, 0) << nm;
  }
  EXPECT_LT(wavelength_rgb6(580).b, 10);
  EXPECT_GT(wavelength_rgb6(580).r, 40);
  EXPECT_GT(wavelength_rgb6(580).g, 40);
  EXPECT_LT(wavelength_rgb6(700).g, 10);
}

}  // namespace
