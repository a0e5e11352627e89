// SPDX-License-Identifier: GPL-2.0-or-later
// The phasor panel: the N K wavelets' phasors at the chosen angle head to
// tail in the light's colour, each slit's resultant thin in grey, the sum
// thick in white from the start, and the two intensities there.
//
// The chain is scaled to fill the area whatever its extent: far out in the
// pattern it curls into a small circle, which at one fixed scale would
// shrink to a dot. The zoom against the straight chain of 0 degrees is shown
// in a corner, so that the lengths can still be compared.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <tarvelin/graphics.h>
#include "explorer.h"
#include "physics.h"
#include "texts.h"

namespace {

constexpr double FILL = 0.86;           // of the area the chain's extent takes
constexpr double SHOWN_ZOOM = 1.05;     // from here on the zoom is printed
constexpr double SMALLEST = 1e-12;      // extent below which the chain counts as a point
constexpr double SHOWN_LEAST = 0.5e-6;  // intensities below it read as 0
constexpr int16_t SLIT_SUM = LIGHTGRAY, NOTE = LIGHTGRAY;

std::vector<std::complex<double>> chain;

std::string ratio(double value) {
  return value < SHOWN_LEAST ? "0" : german_significant(value, 3, 2);
}

void title() {
  const screen_box p = PHASOR_PANEL;
  fill_box(p.x0 + 3, p.y0 + 3, p.x1 - 3, PHASOR_AREA.y0 - 2, FACE);
  gcolor(INK);
  const std::string text =
      explorer_tr("Zeiger {theta} = {1}\xF8", {german_number(theta_degrees(), 2)});
  gtextxy(float(p.x0 + 6), float(PHASOR_AREA.y0 - 5), text.c_str());
}

void values(double exact, double sum) {
  const screen_box p = PHASOR_PANEL;
  fill_box(p.x0 + 3, PHASOR_AREA.y1 + 2, p.x1 - 3, p.y1 - 3, FACE);
  gcolor(INK);
  const float x = float(p.x0 + 6);
  gtextxy(x, float(PHASOR_AREA.y1 + 14), (std::string("I\x04/I\x03 = ") + ratio(sum)).c_str());
  gtextxy(x, float(PHASOR_AREA.y1 + 26), (std::string("I/I\x03  = ") + ratio(exact)).c_str());
}

constexpr int WIDTH = PHASOR_AREA.x1 - PHASOR_AREA.x0 + 1,
              HEIGHT = PHASOR_AREA.y1 - PHASOR_AREA.y0 + 1;
constexpr int PLANES = 4, PLANE_BYTES = (WIDTH + 7) / 8;
constexpr int IMAGE_BYTES = 4 + HEIGHT * PLANES * PLANE_BYTES;

// The chain in the area's pixels, drawn here and put on the screen as one
// image: at N K = 10 000 phasors a stroke each through the toolkit would
// take several milliseconds. It is of one colour on black, so a pixel is a
// bit, laid out as an image plane's row (bit 7 of a byte the leftmost
// pixel): clearing it and making the image's planes of it stay cheap.
uint8_t chain_bits[HEIGHT][PLANE_BYTES];

void plot_pixel(int x, int y) {
  if (x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT) chain_bits[y][x / 8] |= uint8_t(0x80 >> (x % 8));
}

// A line from pixel to pixel, both ends included, as the toolkit steps it.
void raster_line(int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot_pixel(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// In the chain's window.
void draw_chain(size_t count) {
  std::memset(chain_bits, 0, sizeof chain_bits);
  int last_x = _gdevx(float(chain[0].real())), last_y = _gdevy(float(chain[0].imag()));
  for (size_t i = 1; i <= count; ++i) {
    const int x = _gdevx(float(chain[i].real())), y = _gdevy(float(chain[i].imag()));
    if (x == last_x && y == last_y) continue;
    raster_line(last_x, last_y, x, y);
    last_x = x;
    last_y = y;
  }
  plot_pixel(last_x, last_y);
}

// In the window of the area's absolute pixels.
// The image's planes hold the chain's bits where the light's colour has the
// plane's bit (plane 0 is colour bit 3), else nothing.
void put_chain() {
  static uint8_t image[IMAGE_BYTES];
  image[0] = uint8_t((WIDTH - 1) & 0xFF);
  image[1] = uint8_t((WIDTH - 1) >> 8);
  image[2] = uint8_t((HEIGHT - 1) & 0xFF);
  image[3] = uint8_t((HEIGHT - 1) >> 8);
  uint8_t* plane = image + 4;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int p = 0; p < PLANES; ++p, plane += PLANE_BYTES) {
      if ((LIGHT >> (PLANES - 1 - p)) & 1)
        std::memcpy(plane, chain_bits[y], PLANE_BYTES);
      else
        std::memset(plane, 0, PLANE_BYTES);
    }
  }
  gputimage(PHASOR_AREA.x0, PHASOR_AREA.y0, image, 0);
}

}  // namespace

void draw_phasors() {
  const int n = source_count(), k = slits();
  const slits_geometry geometry = {b_lambdas(), g_lambdas(), k};
  const double theta = theta_degrees() * PI / 180;
  const size_t count = size_t(n) * size_t(k);
  chain.resize(count + 1);
  phasor_chain(geometry, n, theta, chain.data());

  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (const std::complex<double>& p : chain) {
    x0 = std::min(x0, p.real());
    x1 = std::max(x1, p.real());
    y0 = std::min(y0, p.imag());
    y1 = std::max(y1, p.imag());
  }
  // One scale in x and y, pixels per unit: the straight chain is 1 long.
  const screen_box a = PHASOR_AREA;
  const double w = a.x1 - a.x0, h = a.y1 - a.y0;
  const double straight = FILL * w;
  const double scale =
      std::min(FILL * w / std::max(x1 - x0, SMALLEST), FILL * h / std::max(y1 - y0, SMALLEST));
  const double cx = 0.5 * (x0 + x1), cy = 0.5 * (y0 + y1);
  const double half_w = 0.5 * w / scale, half_h = 0.5 * h / scale;
  auto chain_window = [&] {
    gwindow(float(cx - half_w), float(cx + half_w), float(cy - half_h), float(cy + half_h));
  };
  auto pixel_window = [&] { gwindow(float(a.x0), float(a.x1), float(a.y1), float(a.y0)); };
  gviewport(a.x0, a.y0, a.x1, a.y1);
  chain_window();
  draw_chain(count);
  pixel_window();
  put_chain();
  chain_window();
  gthick(0);
  if (k > 1) {
    gcolor(SLIT_SUM);
    for (size_t s = 0; s < size_t(k); ++s) {
      gmove(float(chain[s * n].real()), float(chain[s * n].imag()));
      gdraw(float(chain[(s + 1) * n].real()), float(chain[(s + 1) * n].imag()));
    }
  }
  gcolor(SUM_COLOR);
  gthick(1);
  gmove(0, 0);
  gdraw(float(chain[count].real()), float(chain[count].imag()));
  gthick(0);

  pixel_window();
  gcolor(NOTE);
  const double zoom = scale / straight;
  if (zoom >= SHOWN_ZOOM) {
    const std::string text = std::string("x") + german_number(zoom, zoom < 10 ? 1 : 0);
    gtextjustify(2, 0);
    gmove(float(a.x1 - 2), float(a.y1 - 2));
    gtext(text.c_str());
    gtextjustify(0, 0);
  }
  if (white_light()) gtextxy(float(a.x0 + 3), float(a.y0 + 9), explorer_tr("bei 550 nm").c_str());
  use_screen_layout();

  title();
  values(exact_intensity(geometry, theta), std::norm(chain[count]));
}
