// SPDX-License-Identifier: GPL-2.0-or-later
// The light's colours: the embedded colour-matching functions against the
// CIE 1931 observer's file in colord-data, the display colour of each
// wavelength (its hue falling from violet to red, its dominant wavelength,
// its brightness toward the ends), the mixtures white light makes, the
// registers' palettes and the ordered dithering over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "light_colour.h"

namespace {

constexpr const char* CMF_FILE = "/usr/share/colord/cmf/CIE1931-2deg-XYZ.cmf";
constexpr double D65_X = 0.3127, D65_Y = 0.3290;

// HSV hue in degrees, 0 <= h < 360, as a screen's colour picker shows it.
double hue(const double c[3]) {
  const double top = std::max({c[0], c[1], c[2]});
  const double chroma = top - std::min({c[0], c[1], c[2]});
  if (chroma <= 0) return 0;
  double h = top == c[0]   ? (c[1] - c[2]) / chroma
             : top == c[1] ? 2 + (c[2] - c[0]) / chroma
                           : 4 + (c[0] - c[1]) / chroma;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

double hue_distance(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

double luminance(const double c[3]) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

void encode(const double linear[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = srgb_encode(linear[i]);
}

// The chromaticity of a linear sRGB colour (IEC 61966-2-1's inverse).
void chromaticity(const double c[3], double* x, double* y) {
  const double X = 0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2];
  const double Y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  const double Z = 0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2];
  *x = X / (X + Y + Z);
  *y = Y / (X + Y + Z);
}

// Direction in degrees from the white point toward chromaticity (x, y).
double direction_from_white(double x, double y) {
  return std::atan2(y - D65_Y, x - D65_X) * 180 / std::numbers::pi;
}

// The colour-matching functions as the file gives them: nm -> row.
std::map<int, cmf_row> read_cmf_file() {
  std::ifstream in(CMF_FILE);
  std::vector<std::string> fields;
  std::vector<double> values;
  std::string word;
  enum { HEADER, FORMAT, BETWEEN, DATA, END } at = HEADER;
  while (in >> word && at != END) {
    if (word == "BEGIN_DATA_FORMAT") {
      at = FORMAT;
    } else if (word == "END_DATA_FORMAT") {
      at = BETWEEN;
    } else if (word == "BEGIN_DATA") {
      at = DATA;
    } else if (word == "END_DATA") {
      at = END;
    } else if (at == FORMAT) {
      fields.push_back(word);
    } else if (at == DATA) {
      values.push_back(std::stod(word));
    }
  }
  std::map<int, cmf_row> rows;
  const size_t n = fields.size();
  if (n == 0 || values.size() != 3 * n) return rows;
  for (size_t i = 0; i < n; ++i)
    rows[std::stoi(fields[i].substr(5))] = {values[i], values[n + i], values[2 * n + i]};
  return rows;
}

TEST(light_colour, the_table_is_colord_datas_cie1931_observer_every_5_nm) {
  const std::map<int, cmf_row> file = read_cmf_file();
  ASSERT_FALSE(file.empty()) << "cannot read " << CMF_FILE << " (package colord-data)";
  for (int i = 0; i < CMF_ROWS; ++i) {
    const int nm = CMF_FIRST_NM + CMF_STEP_NM * i;
    SCOPED_TRACE(nm);
    ASSERT_EQ(file.count(nm), 1u);
    const cmf_row f = file.at(nm);
    EXPECT_DOUBLE_EQ(cie1931_cmf[i].x, f.x);
    EXPECT_DOUBLE_EQ(cie1931_cmf[i].y, f.y);
    EXPECT_DOUBLE_EQ(cie1931_cmf[i].z, f.z);
  }
}

TEST(light_colour, the_table_holds_the_standard_observers_published_values) {
  struct row {
    double nm, x, y, z;
  };
  const row table[] = {{380, 0.001368, 0.000039, 0.006450001},
                       {450, 0.3362, 0.038, 1.77211},
                       {555, 0.5120501, 1.0, 0.005749999},
                       {600, 1.0622, 0.631, 0.0008},
                       {750, 0.0003323011, 0.00012, 0.0}};
  for (const row& r : table) {
    SCOPED_TRACE(r.nm);
    const cmf_row c = cmf_at(r.nm);
    EXPECT_DOUBLE_EQ(c.x, r.x);
    EXPECT_DOUBLE_EQ(c.y, r.y);
    EXPECT_DOUBLE_EQ(c.z, r.z);
  }
}

TEST(light_colour, between_rows_the_functions_are_interpolated_and_clamped_outside) {
  const cmf_row a = cie1931_cmf[34], b = cie1931_cmf[35];  // 550 and 555 nm
  const cmf_row m = cmf_at(552.5);
  EXPECT_DOUBLE_EQ(m.y, 0.5 * (a.y + b.y));
  EXPECT_DOUBLE_EQ(cmf_at(370).x, cie1931_cmf[0].x);
  EXPECT_DOUBLE_EQ(cmf_at(760).x, cie1931_cmf[CMF_ROWS - 1].x);
}

// The D65 daylight spectrum's relative power, from the CIE's table at 5 nm.
struct d65_row {
  int nm;
  double power;
};
constexpr d65_row D65_SPOTS[] = {{380, 49.9755}, {460, 117.812}, {560, 100.0}, {750, 63.5927}};

TEST(light_colour, white_light_is_daylight_d65_with_y_one_in_all_and_its_white_point) {
  double total[3] = {0, 0, 0};
  for (int i = 0; i < WHITE_SAMPLES; ++i) {
    const spectral_sample& s = white_spectrum[i];
    SCOPED_TRACE(s.nm);
    EXPECT_EQ(s.nm, CMF_FIRST_NM + CMF_STEP_NM * i);
    // Each sample is the observer's row times one power.
    EXPECT_NEAR(s.x * cie1931_cmf[i].y, s.y * cie1931_cmf[i].x, 1e-12);
    EXPECT_NEAR(s.z * cie1931_cmf[i].y, s.y * cie1931_cmf[i].z, 1e-12);
    total[0] += s.x;
    total[1] += s.y;
    total[2] += s.z;
  }
  // The powers at a few wavelengths relative to 560 nm, as the CIE gives them.
  const int at560 = (560 - CMF_FIRST_NM) / CMF_STEP_NM;
  const double p560 = white_spectrum[at560].y / cie1931_cmf[at560].y;
  for (const d65_row& r : D65_SPOTS) {
    SCOPED_TRACE(r.nm);
    const int i = (r.nm - CMF_FIRST_NM) / CMF_STEP_NM;
    EXPECT_NEAR(white_spectrum[i].y / cie1931_cmf[i].y / p560, r.power / 100.0, 1e-5);
  }
  EXPECT_NEAR(total[1], 1.0, 1e-9);
  // D65's white point, here but for the tails beyond 380 and 750 nm: the
  // screen's white, so that the grating's central order shows white.
  EXPECT_NEAR(total[0], 0.95047, 0.003);
  EXPECT_NEAR(total[2], 1.08883, 0.003);
}

TEST(light_colour, the_srgb_matrix_takes_d65_white_to_white_and_the_transfer_is_continuous) {
  double rgb[3];
  xyz_to_linear_srgb(0.95047, 1.0, 1.08883, rgb);
  for (double v : rgb) EXPECT_NEAR(v, 1.0, 0.001);
  EXPECT_NEAR(srgb_encode(0.0031308), 0.0031308 * 12.92, 1e-6);
  EXPECT_NEAR(srgb_encode(0.0031309), 0.0031308 * 12.92, 1e-5);
  EXPECT_NEAR(srgb_encode(1.0), 1.0, 1e-12);
  EXPECT_NEAR(srgb_encode(0.5), 0.735357, 1e-6);
  for (double v : {0.0, 0.002, 0.04045, 0.2, 0.735357, 1.0})
    EXPECT_NEAR(srgb_encode(srgb_decode(v)), v, 1e-7) << v;
}

// The old colours turned back twice: crimson from 620 to 660 nm, orange-red
// again beyond. Every nanometre the hue falls; in six bits it strays from
// that by no more than rounding both channels to half a step can do.
TEST(light_colour, the_hue_falls_from_violet_to_red_and_never_turns_back) {
  double before = 360;
  for (int nm = 380; nm <= 750; ++nm) {
    SCOPED_TRACE(nm);
    double e[3];
    wavelength_srgb(nm, e);
    const double h = hue(e);
    EXPECT_LE(h, before + 1e-9);
    EXPECT_LT(h, 300);
    if (nm >= 610) {
      EXPECT_LT(h, 10);
    }
    before = h;
    const rgb6 c = wavelength_rgb6(nm);
    const double e6[3] = {c.r / 63.0, c.g / 63.0, c.b / 63.0};
    EXPECT_LE(hue_distance(hue(e6), h), 60.0 / std::max({c.r, c.g, c.b}));
  }
}

TEST(light_colour, the_spectrum_passes_through_the_named_hues) {
  struct row {
    int nm;
    double lowest, highest;  // hue, degrees
  };
  const row table[] = {{380, 265, 285},  // violet: blue with red
                       {465, 230, 250},  // blue
                       {490, 175, 190},  // cyan
                       {549, 110, 130},  // green: the primary's own wavelength
                       {570, 55, 65},    // yellow
                       {600, 10, 30},    // orange
                       {620, 0, 0},      // red on: pure red
                       {750, 0, 0}};
  for (const row& r : table) {
    SCOPED_TRACE(r.nm);
    double e[3];
    wavelength_srgb(r.nm, e);
    EXPECT_GE(hue(e), r.lowest);
    EXPECT_LE(hue(e), r.highest);
  }
}

// Up to the red primary's dominant wavelength (about 612 nm) the display
// colour lies between white and the spectral colour; beyond, it is the red
// primary itself, as no sRGB colour there is redder.
TEST(light_colour, the_display_colour_keeps_the_dominant_wavelength_then_is_pure_red) {
  for (int nm = 380; nm <= 750; nm += 5) {
    SCOPED_TRACE(nm);
    const cmf_row c = cmf_at(nm);
    const double s = c.x + c.y + c.z;
    double rgb[3], x, y;
    wavelength_linear_srgb(nm, rgb);
    chromaticity(rgb, &x, &y);
    if (nm <= 610) {
      const double spectral = direction_from_white(c.x / s, c.y / s);
      // The dimmed violets a little toward red, as they are dimmed in the
      // encoded values to keep their hue on the screen.
      double e[3];
      wavelength_srgb(nm, e);
      const bool dimmed = std::max({e[0], e[1], e[2]}) < 1;
      EXPECT_NEAR(direction_from_white(x, y), spectral, dimmed ? 1.0 : 1e-6);
    } else {
      const rgb6 c6 = wavelength_rgb6(nm);
      EXPECT_GT(c6.r, 0);
      EXPECT_EQ(c6.g, 0);
      EXPECT_EQ(c6.b, 0);
    }
  }
}

double encoded_max(int nm) {
  double e[3];
  wavelength_srgb(nm, e);
  return std::max({e[0], e[1], e[2]});
}

double display_luminance(int nm) {
  double rgb[3];
  wavelength_linear_srgb(nm, rgb);
  return luminance(rgb);
}

// Full brightness in the middle; toward both ends dimmer as y-bar falls, but
// never below what a 1-pixel curve on black still shows.
TEST(light_colour, the_ends_of_the_spectrum_are_dimmed_to_a_visible_floor) {
  EXPECT_LT(display_luminance(380), 0.5 * display_luminance(450));
  EXPECT_LT(display_luminance(750), 0.5 * display_luminance(640));
  for (int nm = 380; nm <= 750; ++nm) {
    SCOPED_TRACE(nm);
    EXPECT_GE(encoded_max(nm), 0.45);
    if (nm >= 450 && nm <= 665) {
      EXPECT_DOUBLE_EQ(encoded_max(nm), 1.0);
    }
    if (nm > 380 && nm <= 450) {
      EXPECT_GE(encoded_max(nm), encoded_max(nm - 1));
    }
    if (nm > 665) {
      EXPECT_LE(encoded_max(nm), encoded_max(nm - 1));
    }
  }
}

TEST(light_colour, a_mixture_is_scaled_not_clipped_into_the_screen) {
  double rgb[3];
  mixture_linear_srgb(0.95047, 1.0, 1.08883, rgb);  // D65 white
  for (double v : rgb) EXPECT_NEAR(v, 1.0, 0.001);
  mixture_linear_srgb(2 * 0.95047, 2.0, 2 * 1.08883, rgb);
  for (double v : rgb) EXPECT_NEAR(v, 1.0, 0.001);
  mixture_linear_srgb(0.0095047, 0.01, 0.0108883, rgb);  // dim stays dim
  for (double v : rgb) EXPECT_NEAR(v, 0.01, 0.0001);
  // Bright spectral light comes out as the wavelength's full display colour:
  // the same ratios, the largest channel 1.
  for (int nm : {460, 480, 530, 560, 600, 650}) {
    SCOPED_TRACE(nm);
    const cmf_row c = cmf_at(nm);
    mixture_linear_srgb(20 * c.x, 20 * c.y, 20 * c.z, rgb);
    double full[3];
    wavelength_linear_srgb(nm, full);
    EXPECT_NEAR(std::max({rgb[0], rgb[1], rgb[2]}), 1.0, 1e-12);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgb[i], full[i], 1e-9);
  }
}

TEST(light_colour, every_mixture_lands_inside_the_gamut) {
  // Faint and bright single lines, violet with red (purples), and white.
  struct row {
    int nm1, nm2;
    double gain1, gain2;
  };
  const row table[] = {{400, 400, 0.01, 0},  {505, 505, 3, 0},      {700, 700, 50, 0},
                       {400, 660, 2, 2},     {440, 620, 1, 0.1},    {470, 600, 1, 1},
                       {500, 650, 0.001, 5}, {380, 750, 1e-6, 1e-6}};
  for (const row& r : table) {
    SCOPED_TRACE(testing::Message() << r.nm1 << " + " << r.nm2);
    const cmf_row a = cmf_at(r.nm1), b = cmf_at(r.nm2);
    double rgb[3];
    mixture_linear_srgb(r.gain1 * a.x + r.gain2 * b.x, r.gain1 * a.y + r.gain2 * b.y,
                        r.gain1 * a.z + r.gain2 * b.z, rgb);
    for (double v : rgb) {
      EXPECT_GE(v, 0);
      EXPECT_LE(v, 1);
    }
    EXPECT_GT(rgb[0] + rgb[1] + rgb[2], 0);
  }
}

TEST(light_colour, a_wavelengths_palette_holds_twelve_even_steps_of_its_colour) {
  for (int16_t nm : {380, 450, 550, 650, 750}) {
    SCOPED_TRACE(nm);
    light_palette p;
    make_light_palette(nm, &p);
    const rgb6 full = wavelength_rgb6(nm);
    const rgb6 last = p.colour[LIGHT_REGISTER_COUNT - 1];
    EXPECT_EQ(last.r, full.r);
    EXPECT_EQ(last.g, full.g);
    EXPECT_EQ(last.b, full.b);
    const double top = luminance(p.linear[LIGHT_REGISTER_COUNT - 1]);
    for (int k = 0; k < LIGHT_REGISTER_COUNT; ++k) {
      SCOPED_TRACE(k);
      const rgb6 c = p.colour[k];
      EXPECT_NEAR(p.linear[k][0], srgb_decode(c.r / 63.0), 1e-12);
      EXPECT_NEAR(p.linear[k][1], srgb_decode(c.g / 63.0), 1e-12);
      EXPECT_NEAR(p.linear[k][2], srgb_decode(c.b / 63.0), 1e-12);
      // Linear light in even steps, but for rounding to six bits.
      EXPECT_NEAR(luminance(p.linear[k]) / top, (k + 1) / 12.0, 0.04);
      if (k > 0) {
        EXPECT_GT(luminance(p.linear[k]), luminance(p.linear[k - 1]));
      }
    }
  }
}

TEST(light_colour, white_lights_palette_holds_the_spectrums_hues_evenly_and_white) {
  light_palette p;
  make_light_palette(WHITE_LIGHT, &p);
  const rgb6 w = p.colour[LIGHT_REGISTER_COUNT - 1];
  EXPECT_EQ(w.r, w.g);
  EXPECT_EQ(w.g, w.b);
  EXPECT_GE(w.r, 56);
  double violet[3];
  wavelength_srgb(380, violet);
  const double step = hue(violet) / 10;
  for (int k = 0; k < LIGHT_REGISTER_COUNT - 1; ++k) {
    SCOPED_TRACE(k);
    const rgb6 c = p.colour[k];
    const double e[3] = {c.r / 63.0, c.g / 63.0, c.b / 63.0};
    EXPECT_EQ(std::max({c.r, c.g, c.b}), 63);  // full brightness, full saturation
    EXPECT_EQ(std::min({c.r, c.g, c.b}), 0);
    EXPECT_NEAR(hue(e), hue(violet) - k * step, 1.5);
  }
}

// Mean linear colour of an 8x8 block (one Bayer period) of a wanted colour.
void block_mean(const light_palette& p, const double rgb[3], double mean[3],
                std::set<int16_t>* used) {
  mean[0] = mean[1] = mean[2] = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int16_t reg = dither_register(p, rgb, 100 + x, 37 + y);
      if (used) used->insert(reg);
      if (reg == 0) continue;
      const int k = int(std::find(light_registers, light_registers + LIGHT_REGISTER_COUNT, reg) -
                        light_registers);
      EXPECT_LT(k, LIGHT_REGISTER_COUNT) << reg;
      if (k >= LIGHT_REGISTER_COUNT) continue;
      for (int i = 0; i < 3; ++i) mean[i] += p.linear[k][i] / 64;
    }
}

TEST(light_colour, a_wavelengths_dither_mixes_two_adjacent_levels_to_the_wanted_brightness) {
  for (int16_t nm : {400, 530, 640}) {
    light_palette p;
    make_light_palette(nm, &p);
    const double* full = p.linear[LIGHT_REGISTER_COUNT - 1];
    const double full_sum = full[0] + full[1] + full[2];
    for (double f : {0.01, 0.05, 0.3, 0.5, 0.62, 0.9, 0.99}) {
      SCOPED_TRACE(testing::Message() << nm << " nm at " << f);
      const double want[3] = {f * full[0], f * full[1], f * full[2]};
      double mean[3];
      std::set<int16_t> used;
      block_mean(p, want, mean, &used);
      // Brightness to a tenth of a level's step (1/12 of the full).
      EXPECT_NEAR((mean[0] + mean[1] + mean[2]) / full_sum, f, 0.1 / 12);
      ASSERT_LE(used.size(), 2u);
      // Adjacent: one level apart, black counting as the level below the first.
      std::vector<int> levels;
      for (int16_t reg : used)
        levels.push_back(
            reg == 0 ? 0
                     : int(std::find(light_registers, light_registers + LIGHT_REGISTER_COUNT, reg) -
                           light_registers) +
                           1);
      if (levels.size() == 2) {
        EXPECT_EQ(std::abs(levels[0] - levels[1]), 1);
      }
    }
  }
}

TEST(light_colour, black_gives_black_and_a_palette_colour_gives_its_register_everywhere) {
  for (int16_t lambda : {int16_t(WHITE_LIGHT), int16_t(420), int16_t(580)}) {
    SCOPED_TRACE(lambda);
    light_palette p;
    make_light_palette(lambda, &p);
    const double black[3] = {0, 0, 0};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(dither_register(p, black, x, y), 0);
        for (int k = 0; k < LIGHT_REGISTER_COUNT; ++k)
          EXPECT_EQ(dither_register(p, p.linear[k], x, y), light_registers[k]) << k;
      }
  }
}

TEST(light_colour, white_lights_dither_keeps_the_hue_and_brightness_of_any_colour) {
  light_palette p;
  make_light_palette(WHITE_LIGHT, &p);
  struct row {
    int nm;
    double gain;   // of the wavelength's full colour
    double white;  // added white
  };
  const row table[] = {{380, 0.5, 0}, {430, 0.8, 0}, {460, 0.3, 0},   {480, 0.6, 0.1},
                       {500, 0.9, 0}, {520, 0.4, 0}, {540, 0.7, 0.2}, {560, 0.5, 0},
                       {575, 0.9, 0}, {590, 0.2, 0}, {605, 0.6, 0},   {640, 0.4, 0.3}};
  for (const row& r : table) {
    SCOPED_TRACE(r.nm);
    double full[3], want[3], mean[3], e_want[3], e_mean[3];
    const cmf_row c = cmf_at(r.nm);
    mixture_linear_srgb(c.x, c.y, c.z, full);
    const double top = std::max({full[0], full[1], full[2]});
    for (int i = 0; i < 3; ++i) want[i] = r.gain * full[i] / top + r.white;
    block_mean(p, want, mean, nullptr);
    encode(want, e_want);
    encode(mean, e_mean);
    EXPECT_LT(hue_distance(hue(e_mean), hue(e_want)), 4);
    EXPECT_NEAR(luminance(mean), luminance(want), 0.03 * luminance(want) + 0.005);
  }
  // A purple, violet with red, from those two hues.
  const double purple[3] = {0.4, 0, 0.5};
  double mean[3], e_want[3], e_mean[3];
  block_mean(p, purple, mean, nullptr);
  encode(purple, e_want);
  encode(mean, e_mean);
  EXPECT_LT(hue_distance(hue(e_mean), hue(e_want)), 4);
}

// A first-order spectrum of white light, each column one 5-nm sample at the
// brightness a grating gives it: dithered, it shows most of the palette's
// eleven hues, not a handful of bands.
TEST(light_colour, a_dithered_white_spectrum_shows_many_hues_in_order) {
  light_palette p;
  make_light_palette(WHITE_LIGHT, &p);
  std::vector<int> dominant;  // palette entry most used in each column
  for (int i = 0; i < WHITE_SAMPLES; ++i) {
    const spectral_sample& s = white_spectrum[i];
    double rgb[3];
    mixture_linear_srgb(30 * s.x, 30 * s.y, 30 * s.z, rgb);
    int count[LIGHT_REGISTER_COUNT] = {};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int16_t reg = dither_register(p, rgb, 8 * i + x, y);
        for (int k = 0; k < LIGHT_REGISTER_COUNT; ++k) count[k] += reg == light_registers[k];
      }
    const int most = int(std::max_element(count, count + LIGHT_REGISTER_COUNT) - count);
    if (count[most] > 0) dominant.push_back(most);
  }
  EXPECT_GE(std::set<int>(dominant.begin(), dominant.end()).size(), 9u);
  // In order: violet (entry 0) first, red (entry 10) last, never back.
  EXPECT_TRUE(std::is_sorted(dominant.begin(), dominant.end()));
}

}  // namespace
