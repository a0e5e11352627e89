// SPDX-License-Identifier: GPL-2.0-or-later
// The light's colours: the CIE 1931 2-degree observer's tabulated
// colour-matching functions, the display colour of monochromatic light and of
// any mixture (white light after diffraction), and the twelve colour
// registers the light's shades take, with ordered dithering between them.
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
// Its inverse: encoded 0..1 to linear 0..1.
double srgb_decode(double encoded);

// The display colour of monochromatic light, linear sRGB 0..1 per channel:
// its hue kept inside the gamut, violet to red without turning back, and
// dimmed toward both ends of the spectrum as the eye sees them, never so far
// that a curve in it would vanish.
void wavelength_linear_srgb(double nm, double rgb[3]);
// The same, encoded, and in the 6 bits per channel a colour register takes.
void wavelength_srgb(double nm, double rgb[3]);
struct rgb6 {
  uint8_t r, g, b;  // 0..63
};
rgb6 wavelength_rgb6(double nm);

// White light: the D65 daylight spectrum, sampled every 5 nm from 380 to
// 750 nm, each sample's share of X, Y, Z such that the whole spectrum's
// Y is 1 (the sum of all samples' y is 1): the screen's own white.
struct spectral_sample {
  double nm;
  double x, y, z;
};
constexpr int WHITE_SAMPLES = CMF_ROWS;
extern const spectral_sample white_spectrum[WHITE_SAMPLES];

// The display colour of a mixture of light of CIE X, Y, Z (Y = 1 for the
// full white), linear sRGB 0..1: brought into the gamut keeping its hue,
// never brighter than the screen.
void mixture_linear_srgb(double x, double y, double z, double rgb[3]);

// The registers of the light: for one wavelength twelve brightness levels of
// its colour (the last, LIGHT, the full colour), for white light the hues of
// the spectrum and white. colour[i] goes into register light_registers[i].
// The light's shades take every register but black (0), the two greys (7,
// 8) and white (15); the last of them, 14, holds the full colour.
constexpr int16_t LIGHT_REGISTER_COUNT = 12;
constexpr int16_t light_registers[LIGHT_REGISTER_COUNT] = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14};
struct light_palette {
  rgb6 colour[LIGHT_REGISTER_COUNT];
  double linear[LIGHT_REGISTER_COUNT][3];  // the same, linear sRGB, as the screen shows it
};
constexpr int16_t WHITE_LIGHT = 0;  // in place of a wavelength
void make_light_palette(int16_t lambda_nm, light_palette* p);

// The register to paint the pixel at screen (x, y) so that an area of such
// pixels shows the wanted linear sRGB colour: ordered dithering over the
// palette's colours and black. Returns a colour register (0 for black, or
// one of light_registers).
int16_t dither_register(const light_palette& p, const double rgb[3], int x, int y);

// The same in two halves, for an area of one colour: what the colour mixes
// (taken once) and the register the mix gives at a pixel. A threshold below
// cut[i] (the first such i) gives reg[i]; at or above all cuts reg[cuts].
struct dither_mix {
  int16_t cuts;
  double cut[3];
  int16_t reg[4];
};
dither_mix dither_mix_of(const light_palette& p, const double rgb[3]);
int16_t dither_pick(const dither_mix& mix, int x, int y);
// The dither's thresholds repeat every DITHER_PERIOD pixels along x and y.
constexpr int DITHER_PERIOD = 8;
