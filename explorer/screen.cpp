// SPDX-License-Identifier: GPL-2.0-or-later
// The panels, the title, the labels of the values and the readouts: the
// minima, the side maxima and the largest difference between the curves.
#include <cmath>
#include <string>

#include "explorer/explorer.h"
#include "explorer/light_colour.h"
#include "explorer/physics.h"
#include "platform/adapter.h"
#include "toolkit/graphics/graphics.h"

namespace {

constexpr int16_t FACE = LIGHTGRAY, LIT = WHITE, SHADE = DARKGRAY, INK = BLACK;

const char TITLE[] = "Beugung \xC4 Experimentierfeld";
const char KEYS_HINT[] = "Tab Feld  +/- \x18\x19 Wert  \x1B\x1A Winkel  Esc Ende";

constexpr int16_t VALUE_LABEL_X = 14, VALUE_X = 80, VALUE_BASE = 14;  // in a control row
constexpr int16_t READOUT_X = 262, LINE_STEP = 11;

void stroke(int x0, int y0, int x1, int y1) {
  gmove(float(x0), float(y0));
  gdraw(float(x1), float(y1));
}

// Clears a text area of a panel to its face.
void clear_box(int x0, int y0, int x1, int y1) {
  const int16_t fill = gfillcolor(FACE);
  gbar(float(x0), float(y0), float(x1), float(y1));
  gfillcolor(fill);
}

// A one-pixel frame just outside the area, shaded where a raised panel is lit.
void sunk_frame(const screen_box& a) {
  gcolor(SHADE);
  stroke(a.x0 - 1, a.y0 - 1, a.x1 + 1, a.y0 - 1);
  stroke(a.x0 - 1, a.y0 - 1, a.x0 - 1, a.y1 + 1);
  gcolor(LIT);
  stroke(a.x0, a.y1 + 1, a.x1 + 1, a.y1 + 1);
  stroke(a.x1 + 1, a.y0, a.x1 + 1, a.y1 + 1);
}

std::string angle_text(double theta) { return german_number(theta * 180.0 / PI, 2) + "\xF8"; }

// One row of the control panel: its name, then its value.
void value_row(int16_t row, const char* name, const std::string& value) {
  const screen_box minus = control_box(int16_t(2 * row));
  const int top = minus.y0;
  clear_box(VALUE_X, top, minus.x0 - 4, minus.y1);
  gcolor(INK);
  explorer_text(VALUE_LABEL_X, float(top + VALUE_BASE), name);
  explorer_text(VALUE_X, float(top + VALUE_BASE), value.c_str());
}

}  // namespace

void use_screen_layout() {
  gviewport(0, 0, 639, 479);
  gwindow(0, 639, 479, 0);
}

void raised_panel(const screen_box& b) {
  const int16_t fill = gfillcolor(FACE);
  gbar(b.x0, b.y0, b.x1, b.y1);
  gfillcolor(fill);
  gthick(0);
  // Lit from the top left, as the lesson's panels and buttons.
  gcolor(LIT);
  stroke(b.x0, b.y0, b.x1 - 1, b.y0);
  stroke(b.x0, b.y0 + 1, b.x1 - 2, b.y0 + 1);
  stroke(b.x0, b.y0, b.x0, b.y1 - 1);
  stroke(b.x0 + 1, b.y0, b.x0 + 1, b.y1 - 2);
  gcolor(SHADE);
  stroke(b.x1, b.y0 + 1, b.x1, b.y1);
  stroke(b.x1 - 1, b.y0 + 2, b.x1 - 1, b.y1);
  stroke(b.x0 + 1, b.y1, b.x1, b.y1);
  stroke(b.x0 + 2, b.y1 - 1, b.x1, b.y1 - 1);
}

void apply_light_colour() {
  const rgb6 c = wavelength_rgb6(explorer.lambda_nm);
  pc::setrgbpalette(LIGHT, c.r, c.g, c.b);
}

void draw_explorer_screen() {
  for (const screen_box& b : PANELS) raised_panel(b);
  gcolor(INK);
  explorer_text(TITLE_PANEL.x0 + 8, TITLE_PANEL.y1 - 5, TITLE);
  gcolor(SHADE);
  explorer_text(TITLE_PANEL.x1 - 8 - 8 * float(sizeof KEYS_HINT - 1), TITLE_PANEL.y1 - 5,
                KEYS_HINT);
  // The plot and the phasors sit sunk into their panels.
  sunk_frame(PLOT_AREA);
  sunk_frame(PHASOR_AREA);
  gcolor(INK);
  explorer_text(PHASOR_PANEL.x0 + 7, PHASOR_AREA.y0 - 5, "Zeiger bei \x02");
}

void draw_readouts() {
  const double b = slit_b_lambdas();
  value_row(0, "Spalt", "b = " + german_number(b, 1) + " \x01");
  value_row(1, "Licht", "\x01 = " + std::to_string(explorer.lambda_nm) + " nm");
  value_row(2, "Quellen", "N = " + std::to_string(source_count()));
  value_row(3, "Winkel", "\x02 = " + german_number(theta_degrees(), 1) + "\xF8");

  const int top = READOUT_PANEL.y0 + 4;
  clear_box(READOUT_PANEL.x0 + 3, top, READOUT_PANEL.x1 - 3, READOUT_PANEL.y1 - 3);
  gcolor(INK);
  int y = top + 9;
  explorer_text(READOUT_X, float(y), "Minima: sin \x02 = m \x01/b");
  for (int m = 1; m <= 3; ++m) {
    y += LINE_STEP;
    double theta = 0;
    const std::string where = minimum_angle(b, m, &theta)
                                  ? std::string("\xF1").append(angle_text(theta))
                                  : "kein Minimum";
    explorer_text(READOUT_X, float(y), (std::to_string(m) + ".  " + where).c_str());
  }
  y += LINE_STEP + 7;
  explorer_text(READOUT_X, float(y), "Nebenmaxima: tan u = u");
  for (int m = 1; m <= 3; ++m) {
    y += LINE_STEP;
    double theta = 0;
    const double height = slit_intensity(side_maximum_u(m));
    const std::string where =
        side_maximum_angle(b, m, &theta)
            ? std::string("\xF1").append(angle_text(theta)) + "  " + german_number(height, 4)
            : "kein Maximum";
    explorer_text(READOUT_X, float(y), (std::to_string(m) + ".  " + where).c_str());
  }
  y += LINE_STEP + 7;
  explorer_text(READOUT_X, float(y), "Gr\x94\xE1te Abweichung");
  y += LINE_STEP;
  const double worst = largest_difference(PI * b, source_count());
  explorer_text(READOUT_X, float(y),
                ("|I\x04 - I|/I\x03 = " + german_significant(worst, 4, 4)).c_str());
}

void draw_focus() {
  gthick(0);
  glinestyle(-1);
  for (int16_t c = 0; c < CONTROL_COUNT; ++c) {
    const screen_box b = control_box(c);
    gcolor(c == explorer.focus ? INK : FACE);
    grect(float(b.x0 - 2), float(b.y0 - 2), float(b.x1 + 2), float(b.y1 + 2));
  }
}
