// SPDX-License-Identifier: GPL-2.0-or-later
#include "light_colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// Luminance weights of linear sRGB: the Y row of the inverse matrix.
constexpr double LUMA_R = 0.2126, LUMA_G = 0.7152, LUMA_B = 0.0722;

// The brightness of monochromatic light between its ends, in the scale of
// the full colour's encoded values (largest 1): full where y-bar is above
// FULL_LOG10_Y, the floor below FLOOR_LOG10_Y, smooth between. Taken on the
// logarithm, as y-bar falls by three decades toward either end. The floor
// keeps a 1-pixel curve visible on black.
constexpr double FULL_LOG10_Y = -1.5;   // about 448 and 670 nm
constexpr double FLOOR_LOG10_Y = -3.5;  // about 398 and 733 nm
constexpr double DIM_FLOOR = 0.48;

// 8x8 Bayer matrix: thresholds spread so that any level of a flat area
// comes out as an even pattern. Each bit of the position, finest first,
// takes two bits of the value from the 2x2 matrix (0 2 / 3 1).
constexpr std::array<uint8_t, 64> BAYER8 = [] {
  std::array<uint8_t, 64> m{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      int v = 0;
      for (int bit = 0; bit < 3; ++bit) {
        const int xb = (x >> bit) & 1, yb = (y >> bit) & 1;
        v += (2 * (xb ^ yb) + yb) << (2 * (2 - bit));
      }
      m[y * 8 + x] = uint8_t(v);
    }
  return m;
}();

// The white palette: eleven hues from violet to red, then white.
constexpr int HUES = LIGHT_REGISTER_COUNT - 1;
constexpr int WHITE_ENTRY = LIGHT_REGISTER_COUNT - 1;

uint8_t six_bits(double encoded) {
  return uint8_t(std::lround(std::clamp(encoded, 0.0, 1.0) * 63));
}

// HSV hue in degrees, 0 <= h < 360; 0 for greys.
double hue_degrees(const double c[3]) {
  const double top = std::max({c[0], c[1], c[2]});
  const double chroma = top - std::min({c[0], c[1], c[2]});
  if (chroma <= 0) return 0;
  double h;
  if (top == c[0])
    h = (c[1] - c[2]) / chroma;
  else if (top == c[1])
    h = 2 + (c[2] - c[0]) / chroma;
  else
    h = 4 + (c[0] - c[1]) / chroma;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

// The fully saturated colour of HSV hue h at full value.
void full_hue(double h, double c[3]) {
  for (int i = 0; i < 3; ++i) {
    // The standard construction: channel i peaks 120 degrees apart.
    const double k = std::fmod(h / 60 + (i == 0 ? 5 : i == 1 ? 3 : 1), 6.0);
    c[i] = 1 - std::clamp(std::min(k, 4 - k), 0.0, 1.0);
  }
}

// Brings a linear colour into the gamut keeping its hue. Moving toward the
// grey of the same luminance keeps the dominant wavelength, and is taken only
// as far as the negative channels need. But beyond the red primary's dominant
// wavelength (about 612 nm) that line meets the gamut on the red-blue edge:
// reds would turn crimson. So for reds a negative green is no reason to move
// (it is cut to zero instead), which leaves them pure red; violets, whose
// blue outweighs their red, move as far as green needs, and the mixtures
// between are weighted by their share of blue so that no colour jumps.
void into_gamut(double c[3]) {
  const double y = LUMA_R * c[0] + LUMA_G * c[1] + LUMA_B * c[2];
  if (y <= 0) {
    c[0] = c[1] = c[2] = 0;
    return;
  }
  auto reach = [y](double v) { return v < 0 ? y / (y - v) : 1.0; };
  const double t_red_blue = std::min(reach(c[0]), reach(c[2]));
  const double t_all = std::min(t_red_blue, reach(c[1]));
  const double r = std::max(c[0], 0.0), b = std::max(c[2], 0.0);
  const double blue_share = r + b > 0 ? b / (r + b) : 1.0;
  const double reddish = std::clamp((0.5 - blue_share) / 0.3, 0.0, 1.0);
  const double t = t_all + reddish * (t_red_blue - t_all);
  for (int i = 0; i < 3; ++i) c[i] = std::max(0.0, y + t * (c[i] - y));
}

double visibility(double ybar) {
  const double u = std::clamp(
      (std::log10(std::max(ybar, 1e-12)) - FLOOR_LOG10_Y) / (FULL_LOG10_Y - FLOOR_LOG10_Y), 0.0,
      1.0);
  return DIM_FLOOR + (1 - DIM_FLOOR) * u * u * (3 - 2 * u);
}

double channel_sum(const double c[3]) { return c[0] + c[1] + c[2]; }

// Monochromatic palette: the wanted colour's brightness (its channels' sum)
// between the two levels around it, the upper taken where the threshold is
// below the fraction.
dither_mix levels_mix(const light_palette& p, const double rgb[3]) {
  const double wanted = std::max(0.0, channel_sum(rgb));
  auto level = [&p](int k) { return k == 0 ? 0.0 : channel_sum(p.linear[k - 1]); };
  const double full = level(LIGHT_REGISTER_COUNT);
  if (wanted <= 0 || full <= 0) return {0, {}, {0}};
  if (wanted >= full) return {0, {}, {light_registers[LIGHT_REGISTER_COUNT - 1]}};
  // The levels step evenly but for rounding to 6 bits: a guess, then a walk.
  int k = std::clamp(int(wanted / full * LIGHT_REGISTER_COUNT), 0, LIGHT_REGISTER_COUNT - 1);
  while (k > 0 && level(k) > wanted) --k;
  while (k < LIGHT_REGISTER_COUNT - 1 && level(k + 1) <= wanted) ++k;
  const double step = level(k + 1) - level(k);
  const double fraction = step > 0 ? (wanted - level(k)) / step : 0.0;
  const auto reg = [](int chosen) {
    return chosen == 0 ? int16_t(0) : light_registers[chosen - 1];
  };
  return {1, {fraction}, {reg(k + 1), reg(k)}};
}

// What white light's dithering derives from its palette, kept for the last
// palette seen: the hues of its entries and, for each pair of neighbouring
// hues (and red with violet, for the purples), the inverse of the matrix
// whose columns are the pair and white, which turns a colour into the three
// shares that mix it.
struct white_mixing {
  rgb6 colour[LIGHT_REGISTER_COUNT];
  bool known;
  double hue[HUES];
  double inverse[HUES][3][3];  // pair k: entries k and k + 1; the last: red and violet
};
white_mixing mixing;

void know_white_palette(const light_palette& p) {
  if (mixing.known && std::memcmp(mixing.colour, p.colour, sizeof p.colour) == 0) return;
  for (int k = 0; k < LIGHT_REGISTER_COUNT; ++k) mixing.colour[k] = p.colour[k];
  for (int k = 0; k < HUES; ++k) mixing.hue[k] = hue_degrees(p.linear[k]);
  for (int k = 0; k < HUES; ++k) {
    const double* u = p.linear[k];
    const double* v = p.linear[(k + 1) % HUES];
    const double* w = p.linear[WHITE_ENTRY];
    const double m[3][3] = {{u[0], v[0], w[0]}, {u[1], v[1], w[1]}, {u[2], v[2], w[2]}};
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    double(&inv)[3][3] = mixing.inverse[k];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // Cofactor of m[j][i], the transpose's, over the determinant.
        const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
        const double cofactor = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
        inv[i][j] = det != 0 ? cofactor / det : 0.0;
      }
  }
  mixing.known = true;
}

// White light's palette: the wanted colour as a mixture of the two palette
// hues around its hue, white and black (exact where it is bright enough to
// be made at all, else dimmed keeping its hue), and the pixel's threshold
// picks one of them in proportion.
dither_mix white_mix(const light_palette& p, const double rgb[3]) {
  know_white_palette(p);
  const double c[3] = {std::max(rgb[0], 0.0), std::max(rgb[1], 0.0), std::max(rgb[2], 0.0)};
  if (c[0] + c[1] + c[2] <= 0) return {0, {}, {0}};
  // The hues fall from violet (entry 0) to red (entry HUES - 1); past violet
  // lie the purples.
  const double h = hue_degrees(c);
  int a = HUES - 1;
  if (h <= mixing.hue[0]) {
    int b = HUES - 1;
    a = 0;
    while (b - a > 1) {
      const int mid = (a + b) / 2;
      (mixing.hue[mid] >= h ? a : b) = mid;
    }
  }
  const double(&inv)[3][3] = mixing.inverse[a];
  double share[3];  // of entry a, of the next, of white
  double total = 0;
  for (int i = 0; i < 3; ++i) {
    share[i] = std::max(0.0, inv[i][0] * c[0] + inv[i][1] * c[1] + inv[i][2] * c[2]);
    total += share[i];
  }
  if (total > 1)
    for (double& s : share) s /= total;
  return {3,
          {share[0], share[0] + share[1], share[0] + share[1] + share[2]},
          {light_registers[a], light_registers[(a + 1) % HUES], light_registers[WHITE_ENTRY], 0}};
}

}  // namespace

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

double srgb_decode(double encoded) {
  if (encoded <= 0.04045) return encoded / 12.92;
  return std::pow((encoded + 0.055) / 1.055, 2.4);
}

void wavelength_srgb(double nm, double rgb[3]) {
  const cmf_row c = cmf_at(nm);
  xyz_to_linear_srgb(c.x, c.y, c.z, rgb);
  into_gamut(rgb);
  // Dimmed in the encoded values, where scaling keeps the screen's hue: in
  // linear light the transfer function's offset would turn a dimmed violet
  // bluer than a brighter one, and the hues would turn back at the end.
  const double top = std::max({rgb[0], rgb[1], rgb[2]});
  const double dim = visibility(c.y);
  for (int i = 0; i < 3; ++i) rgb[i] = top > 0 ? dim * srgb_encode(rgb[i] / top) : 0.0;
}

void wavelength_linear_srgb(double nm, double rgb[3]) {
  wavelength_srgb(nm, rgb);
  for (int i = 0; i < 3; ++i) rgb[i] = srgb_decode(rgb[i]);
}

rgb6 wavelength_rgb6(double nm) {
  double rgb[3];
  wavelength_srgb(nm, rgb);
  return {six_bits(rgb[0]), six_bits(rgb[1]), six_bits(rgb[2])};
}

void mixture_linear_srgb(double x, double y, double z, double rgb[3]) {
  xyz_to_linear_srgb(x, y, z, rgb);
  into_gamut(rgb);
  // Scaling, not clipping each channel, which would shift the hue.
  const double top = std::max({rgb[0], rgb[1], rgb[2]});
  if (top > 1)
    for (int i = 0; i < 3; ++i) rgb[i] /= top;
}

void make_light_palette(int16_t lambda_nm, light_palette* p) {
  double encoded[3];
  if (lambda_nm == WHITE_LIGHT) {
    // Hues evenly from the spectrum's violet end to red, so that a spectrum
    // dithered from them shows all its colours; and white for the mixture.
    wavelength_srgb(CMF_FIRST_NM, encoded);
    const double violet = hue_degrees(encoded);
    for (int k = 0; k < HUES; ++k) {
      full_hue(violet * (HUES - 1 - k) / (HUES - 1), encoded);
      p->colour[k] = {six_bits(encoded[0]), six_bits(encoded[1]), six_bits(encoded[2])};
    }
    p->colour[WHITE_ENTRY] = {63, 63, 63};
  } else {
    double full[3];
    wavelength_linear_srgb(lambda_nm, full);
    for (int k = 0; k < LIGHT_REGISTER_COUNT; ++k) {
      const double f = double(k + 1) / LIGHT_REGISTER_COUNT;
      for (int i = 0; i < 3; ++i) encoded[i] = srgb_encode(f * full[i]);
      p->colour[k] = {six_bits(encoded[0]), six_bits(encoded[1]), six_bits(encoded[2])};
    }
  }
  for (int k = 0; k < LIGHT_REGISTER_COUNT; ++k) {
    const rgb6 c = p->colour[k];
    p->linear[k][0] = srgb_decode(c.r / 63.0);
    p->linear[k][1] = srgb_decode(c.g / 63.0);
    p->linear[k][2] = srgb_decode(c.b / 63.0);
  }
}

dither_mix dither_mix_of(const light_palette& p, const double rgb[3]) {
  // Only white light's palette holds a grey: every wavelength's colour lies
  // on the gamut's edge, one channel dark.
  const rgb6 last = p.colour[LIGHT_REGISTER_COUNT - 1];
  if (last.r > 0 && last.r == last.g && last.g == last.b) return white_mix(p, rgb);
  return levels_mix(p, rgb);
}

// Each pixel's threshold, (value + 0.5) / 64, taken once instead of at every
// pick: the band picks some five thousand pixels a redraw.
constexpr std::array<double, 64> BAYER8_THRESHOLD = [] {
  std::array<double, 64> t{};
  for (int i = 0; i < 64; ++i) t[i] = (BAYER8[i] + 0.5) / 64;
  return t;
}();

int16_t dither_pick(const dither_mix& mix, int x, int y) {
  const double threshold = BAYER8_THRESHOLD[(y & 7) * 8 + (x & 7)];
  int i = 0;
  while (i < mix.cuts && !(threshold < mix.cut[i])) ++i;
  return mix.reg[i];
}

int16_t dither_register(const light_palette& p, const double rgb[3], int x, int y) {
  return dither_pick(dither_mix_of(p, rgb), x, y);
}
