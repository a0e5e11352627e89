// SPDX-License-Identifier: GPL-2.0-or-later
// The panels, the title, the rows of settings and the readouts: the slit
// minima, the side maxima or the main maxima and the missing orders, the
// measurement at the mark, and how far the sum of the sources is off.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <tarvelin/adapter.h>
#include <tarvelin/buttons.h>
#include <tarvelin/graphics.h>
#include "explorer.h"
#include "light_colour.h"
#include "physics.h"
#include "text_join.h"
#include "texts.h"

namespace {

const char* const TITLE = N_("Beugung \xC4 Experimentierfeld");
const char* const KEYS_HINT = N_("Tab Feld  +/- Wert  {<-}{->} {theta}  Esc Ende");

constexpr int16_t LABEL_X = 10, VALUE_X = 94, ROW_TEXT_RIGHT = 185;
constexpr int16_t READOUT_X = 261, READOUT_TOP = 311, LINE_STEP = 12;

void stroke(int x0, int y0, int x1, int y1) {
  gmove(float(x0), float(y0));
  gdraw(float(x1), float(y1));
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

std::string degrees_text(double theta) { return german_number(theta * 180.0 / PI, 2) + "\xF8"; }

// Centimetres to three significant digits: 5,01 cm, 25,8 cm, 125 cm.
std::string cm_text(double metres) { return german_significant(metres * 100.0, 3, 0) + " cm"; }

// A ratio to three significant digits without trailing zeros: 5, 2,5, 3,33.
std::string ratio_text(double r) {
  std::string t = german_significant(r, 3, 0);
  if (t.find(decimal_separator()) != std::string::npos) {
    while (t.back() == '0') t.pop_back();
    if (t.back() == decimal_separator()) t.pop_back();
  }
  return t;
}

std::string micrometre_text(int32_t nm) {
  return german_significant(nm / 1000.0, 3, nm < 10000 ? 2 : 0) + " \xE6m";
}

const char* const ROW_NAMES[ROW_COUNT] = {N_("Anordnung"),  N_("Spalt b"),        N_("Abstand g"),
                                          N_("Spalte K"),   N_("Licht {lambda}"), N_("Quellen N"),
                                          N_("Schirm L"),   N_("Winkel {theta}"), N_("Ordnung m"),
                                          N_("Belichtung"), N_("Bereich")};

std::string row_value(int16_t row) {
  const explorer_settings& s = explorer.set;
  switch (row) {
    case ROW_ARRANGEMENT: {
      static const char* const kinds[ARRANGEMENT_COUNT] = {N_("Spalt"), N_("Doppelspalt"),
                                                           N_("Gitter")};
      return explorer_tr(kinds[s.arrangement]);
    }
    case ROW_B:
      return micrometre_text(s.b_nm);
    case ROW_G:
      return micrometre_text(s.g_nm);
    case ROW_K:
      return std::to_string(slit_count(s));
    case ROW_LAMBDA:
      return white_light() ? explorer_tr("wei\xE1") : std::to_string(s.lambda_nm) + " nm";
    case ROW_N:
      return std::to_string(s.sources);
    case ROW_L:
      return german_number(screen_m(), 2) + " m";
    case ROW_THETA:
      return german_number(theta_degrees(), 2) + "\xF8";
    case ROW_M:
      return std::to_string(s.order);
    case ROW_EXPOSURE:
      return explorer_tr(s.long_exposure ? N_("lang") : N_("normal"));
    default:
      return cat("\xF1", std::to_string(int(plot_half_degrees())), "\xF8");
  }
}

// The wavelengths the readouts speak of: the one light, or the ends of white.
struct light_span {
  double first_nm, last_nm;
};
light_span light_nm() {
  if (white_light()) return {double(LAMBDA_MIN_NM), double(LAMBDA_MAX_NM)};
  return {wavelength_nm(), wavelength_nm()};
}

// "±14,48°" for one wavelength, "10,94° bis 22,02°" across white light; empty
// when the angle would pass 90 degrees.
template <typename F>
std::string angle_span(F angle_at) {
  const light_span l = light_nm();
  double first = 0, last = 0;
  if (!angle_at(l.first_nm, &first)) return "";
  if (l.first_nm == l.last_nm) return cat("\xF1", degrees_text(first));
  if (!angle_at(l.last_nm, &last))
    return explorer_tr("{1} bis {2}", {degrees_text(first), "90\xF8"});
  return explorer_tr("{1} bis {2}", {degrees_text(first), degrees_text(last)});
}

struct readout_writer {
  int y = READOUT_TOP;
  void line(const std::string& text, int16_t colour = INK) {
    gcolor(colour);
    gtextxy(READOUT_X, float(y), text.c_str());
    y += LINE_STEP;
  }
  void gap() { y += 3; }
};

// Orders 1 to count of minima or maxima at sin theta = m lambda / d (d in
// nm), each with its place on the screen for one wavelength.
void write_orders(readout_writer& w, const char* heading, double d, int count,
                  bool (*angle)(double d_lambdas, int m, double* theta)) {
  w.line(heading);
  for (int m = 1; m <= count; ++m) {
    const std::string at = angle_span([&](double nm, double* t) { return angle(d / nm, m, t); });
    if (at.empty()) {
      w.line(explorer_tr(" {1}. keins ({theta} > 90\xF8)", {std::to_string(m)}));
      break;
    }
    std::string text = cat(" ", std::to_string(m), ". ", at);
    double theta = 0;
    if (!white_light() && angle(d / wavelength_nm(), m, &theta) && theta < PI / 2)
      text += cat("  x=\xF1", cm_text(screen_position(screen_m(), theta)));
    w.line(text);
  }
}

void write_slit_minima(readout_writer& w, int count) {
  write_orders(w, explorer_tr("Spaltminima sin{theta} = m{lambda}/b").c_str(), explorer.set.b_nm,
               count, minimum_angle);
}

void write_side_maxima(readout_writer& w) {
  const double b = explorer.set.b_nm;
  w.line(explorer_tr("Nebenmaxima tan u = u"));
  for (int m = 1; m <= 2; ++m) {
    const std::string at =
        angle_span([&](double nm, double* t) { return side_maximum_angle(b / nm, m, t); });
    if (at.empty()) {
      w.line(explorer_tr(" {1}. keins ({theta} > 90\xF8)", {std::to_string(m)}));
      break;
    }
    w.line(cat(" ", std::to_string(m), ". ", at, "  ",
               german_significant(slit_intensity(side_maximum_u(m)), 3, 0)));
  }
}

void write_main_maxima(readout_writer& w) {
  const double g = explorer.set.g_nm;
  write_orders(w, explorer_tr("Hauptmaxima sin{theta} = m{lambda}/g").c_str(), g, 3,
               main_maximum_angle);
  // Orders that fall on a slit minimum, as far as they are there at all
  // (m lambda < g for the shortest wavelength shown).
  const int32_t first = first_missing_order(explorer.set.b_nm, explorer.set.g_nm);
  const double shortest = light_nm().first_nm;
  std::string missing;
  int shown = 0;
  for (int32_t m = first; m * shortest < g && shown < 3; m += first, ++shown)
    missing += cat(shown ? ", " : "", std::to_string(m));
  if (shown == 0) missing = explorer_tr("keine");
  w.line(explorer_tr("Fehlt: {1} (g/b={2})", {missing, ratio_text(g / explorer.set.b_nm)}));
}

// The measurement at the mark: where it stands on the screen, and the
// wavelength it implies if it stands on the order m of a main maximum (or of
// a slit minimum for one slit).
void write_measurement(readout_writer& w) {
  const double theta = theta_degrees() * PI / 180.0;
  const int m = explorer.set.order;
  const bool grating = slits() > 1;
  w.line(explorer_tr("Messung {theta}={1}\xF8, m={2}",
                     {german_number(theta_degrees(), 2), std::to_string(m)}));
  const std::string x = std::fabs(theta) < PI / 2 ? cm_text(screen_position(screen_m(), theta))
                                                  : cat(theta < 0 ? "-" : "", "\xEC");
  w.line(explorer_tr(grating ? N_(" x={1}, als Hauptmax.:") : N_(" x={1}, als Minimum:"), {x}));
  const double d = grating ? explorer.set.g_nm : explorer.set.b_nm;
  w.line(cat(" \x01=", grating ? "g" : "b",
             " sin\x02/m = ", german_number(std::fabs(implied_wavelength(d, theta, m)), 0), " nm"));
}

}  // namespace

void fill_box(int x0, int y0, int x1, int y1, int16_t colour) {
  const int16_t fill = gfillcolor(colour);
  gbar(float(x0), float(y0), float(x1), float(y1));
  gfillcolor(fill);
}

void use_screen_layout() {
  gviewport(0, 0, 639, 479);
  gwindow(0, 639, 479, 0);
}

void raised_panel(const screen_box& b) {
  fill_box(b.x0, b.y0, b.x1, b.y1, FACE);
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

void apply_light_colours() {
  light_palette p;
  make_light_palette(white_light() ? WHITE_LIGHT : explorer.set.lambda_nm, &p);
  for (int16_t i = 0; i < LIGHT_REGISTER_COUNT; ++i)
    pc::setrgbpalette(light_registers[i], p.colour[i].r, p.colour[i].g, p.colour[i].b);
}

void draw_explorer_screen() {
  for (const screen_box& b : PANELS) raised_panel(b);
  gcolor(INK);
  gtextxy(TITLE_PANEL.x0 + 8, TITLE_PANEL.y1 - 5, explorer_tr(TITLE).c_str());
  gcolor(SHADE);
  const std::string keys = explorer_tr(KEYS_HINT);
  gtextxy(EXIT_BOX.x0 - 10 - 8 * float(keys.size()), TITLE_PANEL.y1 - 5, keys.c_str());
  // The plot, the band and the phasors sit sunk into their panels.
  sunk_frame(PLOT_AREA);
  sunk_frame(BAND_AREA);
  sunk_frame(PHASOR_AREA);
}

void draw_control_rows() {
  for (int16_t row = 0; row < ROW_COUNT; ++row) {
    const int top = ROW_TOP + row * ROW_PITCH;
    const bool focused = explorer.focus != CONTROL_EXIT && explorer.focus / 2 == row;
    // The focused row stands out in white on black, plain at any scale.
    fill_box(LABEL_X - 2, top, ROW_TEXT_RIGHT, top + 12, focused ? INK : FACE);
    const int16_t ink = focused ? LIT : row_applies(explorer.set, row) ? INK : SHADE;
    gcolor(ink);
    gtextxy(LABEL_X, float(top + 10), explorer_tr(ROW_NAMES[row]).c_str());
    gtextxy(VALUE_X, float(top + 10), row_value(row).c_str());
  }
}

void draw_readouts() {
  const screen_box p = READOUT_PANEL;
  fill_box(p.x0 + 3, p.y0 + 3, p.x1 - 3, p.y1 - 3, FACE);
  readout_writer w;
  std::string u =
      "u=\xE3"
      "b sin\x02/\x01";
  if (slits() > 1) u += "  v=\xE3g sin\x02/\x01";
  w.line(u);
  if (white_light())
    w.line(explorer_tr("wei\xE1: 380 bis 750 nm"), SHADE);
  else
    w.line(cat("b/\x01 = ", german_significant(b_lambdas(), 3, 1),
               slits() > 1 ? cat("  g/\x01 = ", german_significant(g_lambdas(), 3, 1)) : ""),
           SHADE);
  w.gap();
  if (slits() == 1) {
    write_slit_minima(w, 3);
    write_side_maxima(w);
  } else {
    write_main_maxima(w);
    write_slit_minima(w, 1);
  }
  w.gap();
  write_measurement(w);
  // How far the N K sources are from the exact curve at any angle, at most:
  // it falls as 1 / N^2.
  const slits_geometry g = {b_lambdas(), g_lambdas(), slits()};
  w.line(cat("|I\x04-I|/I\x03 \xF3 ",
             german_significant(largest_difference(g, source_count()), 3, 0)));
}

void draw_focus() {
  gthick(0);
  glinestyle(-1);
  // The rows' rings overlap by two rows: the focused one goes on last.
  auto ring = [](int16_t c, int16_t colour) {
    const screen_box b = control_box(c);
    gcolor(colour);
    grect(float(b.x0 - 2), float(b.y0 - 2), float(b.x1 + 2), float(b.y1 + 2));
  };
  for (int16_t c = 0; c < CONTROL_COUNT; ++c)
    if (c != explorer.focus) ring(c, FACE);
  ring(explorer.focus, INK);
  // "EXIT" shows its focus in its face as well.
  const bool exit_focused = explorer.focus == CONTROL_EXIT;
  button_label(explorer.handles[CONTROL_EXIT], exit_focused ? INK : FACE,
               explorer_tr("EXIT").c_str(), 0, exit_focused ? LIT : INK);
  draw_control_rows();
}
