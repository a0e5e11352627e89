// SPDX-License-Identifier: GPL-2.0-or-later
// The plot: intensity over the angle from -90 to 90 degrees, the exact curve
// thick in the light's colour, the sum of the N sources thin on top of it,
// the minima marked below the axis and the side maxima above the curve.
#include <cmath>
#include <string>

#include "explorer/explorer.h"
#include "explorer/physics.h"
#include "toolkit/graphics/graphics.h"

namespace {

constexpr int16_t GRID = DARKGRAY, LABEL = LIGHTGRAY;
constexpr int PLOT_LAST_COLUMN = PLOT_AREA.x1 - PLOT_AREA.x0;

// World y of an absolute row: I = 0 on PLOT_ZERO_ROW, I = 1 on PLOT_ONE_ROW.
double intensity_of_row(int row) {
  return double(PLOT_ZERO_ROW - row) / (PLOT_ZERO_ROW - PLOT_ONE_ROW);
}

// The plot's own viewport and window; every stroke is clipped to it.
void enter_plot() {
  const screen_box a = PLOT_AREA;
  gviewport(a.x0, a.y0, a.x1, a.y1);
  gwindow(-90, 90, float(intensity_of_row(a.y1)), float(intensity_of_row(a.y0)));
}

double column_degrees(int column) { return column / PLOT_COLUMNS_PER_DEGREE - 90.0; }

template <typename F>
void curve(F intensity) {
  for (int c = 0; c <= PLOT_LAST_COLUMN; ++c) {
    const double deg = column_degrees(c);
    const float y = float(intensity(deg * PI / 180.0));
    if (c == 0)
      gmove(float(deg), y);
    else
      gdraw(float(deg), y);
  }
}

void axes() {
  gthick(0);
  gcolor(GRID);
  glinestyle(int16_t(0x8888));
  for (int deg = -60; deg <= 60; deg += 30) {
    gmove(float(deg), 0);
    gdraw(float(deg), 1);
  }
  for (float level : {0.5f, 1.0f}) {
    gmove(-90, level);
    gdraw(90, level);
  }
  glinestyle(-1);
  gmove(-90, 0);
  gdraw(90, 0);

  gcolor(LABEL);
  for (int deg = -90; deg <= 90; deg += 30) {
    // Hanging below the minima's marks; the outer labels stand inside the plot.
    gtextjustify(deg == -90 ? 0 : deg == 90 ? 2 : 1, 2);
    gmove(float(deg), gdy(8));
    gtext((std::to_string(deg) + "\xF8").c_str());
  }
  gtextjustify(0, 0);
  explorer_text(float(-90 + gdx(3)), float(1 + gdy(-3)), "I/I\x03 = 1");
}

void mark_minima(double b) {
  gcolor(LIGHT);
  gthick(0);
  for (int m = 1; m <= 3; ++m) {
    double theta = 0;
    if (!minimum_angle(b, m, &theta)) break;
    for (int side : {-1, 1}) {
      const float deg = float(side * theta * 180.0 / PI);
      gmove(deg, float(gdy(2)));
      gdraw(deg, float(gdy(5)));
    }
  }
}

void mark_maxima(double b) {
  gcolor(SUM_COLOR);
  gthick(0);
  for (int m = 1; m <= 3; ++m) {
    double theta = 0;
    if (!side_maximum_angle(b, m, &theta)) break;
    const float height = float(slit_intensity(side_maximum_u(m)));
    for (int side : {-1, 1}) {
      const float deg = float(side * theta * 180.0 / PI);
      gmove(deg, float(height - gdy(5)));
      gdraw(deg, float(height - gdy(10)));
    }
  }
}

void angle_marker() {
  gcolor(MARKER_COLOR);
  gthick(0);
  glinestyle(int16_t(0xCCCC));
  const float deg = float(theta_degrees());
  gmove(deg, 0);
  gdraw(deg, float(intensity_of_row(PLOT_AREA.y0)));
  glinestyle(-1);
}

}  // namespace

void draw_plot() {
  const double b = slit_b_lambdas();
  const int n = source_count();
  enter_plot();
  gclear(BLACK);
  axes();
  angle_marker();
  gcolor(LIGHT);
  gthick(1);
  curve([b](double theta) { return slit_intensity(slit_u(b, theta)); });
  gthick(0);
  gcolor(SUM_COLOR);
  curve([b, n](double theta) { return sources_intensity(slit_u(b, theta), n); });
  mark_minima(b);
  mark_maxima(b);
  use_screen_layout();
}
