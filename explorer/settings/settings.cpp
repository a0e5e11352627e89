// SPDX-License-Identifier: GPL-2.0-or-later
// The settings' ranges and steps, and NAME=VALUE words. Lengths step by two
// significant digits, so that 0,51 um and 51 um are both one press away from
// their neighbours; a large step changes the first digit.
#include "settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text_join.h"
#include "texts.h"

namespace {

constexpr char PROGRAM[] = "beugung-explorer";

// --- steps ------------------------------------------------------------------

// The step of two significant digits at a length (nm), never below 10 nm.
int32_t fine_step(int32_t v) {
  // The loop leaves 10 ≤ s with v below s * 100, so two leading digits count steps: 999 nm gives
  // 10, 1000 gives 100 and 51000 gives 1000.
  int32_t s = 10;
  while (s * 100 <= v) s *= 10;
  return s;
}

// The next length above v on the grid of its step (large: of its first digit).
int32_t length_up(int32_t v, bool large) {
  const int32_t s = fine_step(v) * (large ? 10 : 1);
  // The division drops whatever lies off the grid, so the result is strictly greater than v even
  // when v is already on it: 510 goes to 520, and 995 to 1000. A large step takes 510 to 600.
  return (v / s + 1) * s;
}

// The next length below v on the grid that holds just beneath it. At 10 nm or less v comes back
// unchanged, so the result never reaches zero from a positive length.
int32_t length_down(int32_t v, bool large) {
  if (v <= 10) return v;
  // The step is taken from v - 1 because a power of ten belongs to the finer grid under it: 1000
  // goes down to 990, where fine_step(1000) would lead to 900.
  const int32_t s = fine_step(v - 1) * (large ? 10 : 1);
  const int32_t below = (v - 1) / s * s;
  // A large step from 100 nm or less rounds down to 0; the fine step, 10 nm there, stands in for
  // it.
  return below > 0 ? below : fine_step(v - 1);
}

// Relies on source_choices being in ascending order. The first press lands on the first entry
// above n, so a typed number between two entries is not skipped past; further presses count on
// from there and stop at the last entry. With no entry above n, n stays.
int16_t source_choice_up(int16_t n, int16_t presses) {
  for (int16_t i = 0; i < SOURCE_CHOICES; ++i)
    if (source_choices[i] > n)
      return source_choices[std::min<int>(i + presses - 1, SOURCE_CHOICES - 1)];
  return n;
}

// The mirror of source_choice_up: it searches from the top for the first entry below n, then moves
// on by the remaining presses, stopping at index 0.
int16_t source_choice_down(int16_t n, int16_t presses) {
  for (int16_t i = SOURCE_CHOICES - 1; i >= 0; --i)
    if (source_choices[i] < n) return source_choices[std::max(i - presses + 1, 0)];
  return n;
}

// Lambda steps through 380 ... 750 nm every 5 nm, then white light.
constexpr int16_t LAMBDA_STEP = 5, LAMBDA_LARGE_STEP = 50;

// White is a position beyond the longest wavelength, not a number to calculate with, so it is
// dealt with before the grid arithmetic. Upwards, a step is first capped at LAMBDA_MAX_NM and only
// the next press reaches white; downwards, white leads back to LAMBDA_MAX_NM. Off-grid values go
// to the nearest grid point in the direction of travel: 383 steps down to 380 and up to 385.
int16_t lambda_step(int16_t nm, int16_t direction, int16_t size) {
  if (size == STEP_END) return direction > 0 ? LAMBDA_WHITE : LAMBDA_MIN_NM;
  const int16_t step = size == STEP_LARGE ? LAMBDA_LARGE_STEP : LAMBDA_STEP;
  if (nm == LAMBDA_WHITE) return direction > 0 ? LAMBDA_WHITE : LAMBDA_MAX_NM;
  if (direction > 0) {
    if (nm == LAMBDA_MAX_NM) return LAMBDA_WHITE;
    return int16_t(std::min<int>((nm / step + 1) * step, LAMBDA_MAX_NM));
  }
  return int16_t(std::max<int>((nm - 1) / step * step, LAMBDA_MIN_NM));
}

// Division rounded towards minus infinity, for b other than 0. C++ truncates towards zero, which
// would put the grid point above a negative angle: -287 / 100 is -2, but floor_div gives -3.
int floor_div(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The smallest spacing above a slit width on the spacing's grid.
int32_t spacing_above(int32_t b) { return std::min(length_up(b, false), G_MAX_NM); }

// Moves a length by one grid step and holds it to the limit on the side it moves towards; only
// that limit is tested. The limits need not lie on the grid, so a step may end on an off-grid
// value.
void step_length(int32_t* v, int32_t lo, int32_t hi, int16_t direction, int16_t size) {
  if (size == STEP_END)
    *v = direction > 0 ? hi : lo;
  else if (direction > 0)
    *v = std::min(length_up(*v, size == STEP_LARGE), hi);
  else
    *v = std::max(length_down(*v, size == STEP_LARGE), lo);
}

// For settings counted in equal steps. STEP_END moves by the whole width of the range and leaves
// the rest to the clamp, which reaches the end from any value inside it. The sum is formed as int
// and narrowed to T only after clamping.
template <typename T>
void step_count(T* v, int lo, int hi, int16_t direction, int16_t size, int large) {
  const int by = size == STEP_END ? hi - lo : size == STEP_LARGE ? large : 1;
  *v = T(std::clamp<int>(*v + direction * by, lo, hi));
}

// Has to follow every change of range_choice, since theta_centi is in hundredths of a degree and
// must stay inside the plot: with a half range of 45 degrees, 6000 becomes 4500.
void clamp_theta_to_range(explorer_settings* s) {
  const int limit = PLOT_RANGES[s->range_choice].half_degrees * 100;
  s->theta_centi = int16_t(std::clamp<int>(s->theta_centi, -limit, limit));
}

// --- words ------------------------------------------------------------------

bool same_name(const std::string& a, const char* b) {
  // Only a is folded to lower case, so b must be given in lower case. Equal lengths are settled
  // first, which keeps the index into b within bounds.
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i]))
      return false;
  return true;
}

// A decimal number with a point or a comma, nothing after it.
bool read_decimal(const std::string& text, double* value) {
  std::string t = text;
  std::replace(t.begin(), t.end(), ',', '.');
  // The permitted characters shut out forms strtod would otherwise take: leading blanks,
  // exponents, hexadecimal, "inf" and "nan".
  if (t.empty() || t.find_first_not_of("+-0123456789.") != std::string::npos) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old value would
  // make a good number fail.
  errno = 0;
  const double v = std::strtod(t.c_str(), &end);
  // The end test rejects text that merely starts with a number, such as "1.2.3" or "1-2". On
  // failure *value keeps what it had.
  if (end != t.c_str() + t.size() || errno != 0 || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// Judges the value, not the spelling, so "5,0" counts as 5. The bound of a million is checked
// before the conversion to long; the narrower limits are left to the caller.
bool read_whole(const std::string& text, long* value) {
  double v = 0;
  if (!read_decimal(text, &v) || v != std::floor(v) || std::fabs(v) > 1e6) return false;
  *value = long(v);
  return true;
}

// name is the key for matching and for the branches of apply_one; shown keeps the capitals of K, N
// and L for messages. range is translated when out_of_range builds its text.
struct setting_name {
  const char* name;   // as the words give it, in lower case
  const char* shown;  // as the help and the messages show it
  const char* range;  // the values it takes
};

// A new entry needs its own branch in apply_one, whose last else takes any remaining name for
// bereich. The ranges here are plain text, so they must be changed along with the limits they
// describe.
constexpr setting_name NAMES[] = {
    {"anordnung", "anordnung", N_("spalt, doppelspalt oder gitter")},
    {"b", "b", N_("Spaltbreite in \xC2\xB5m, von 0,1 bis 100")},
    {"g", "g",
     N_("Spaltabstand in \xC2\xB5m, von 0,2 bis 500 und gr\xC3\xB6\xC3\x9F"
        "er als b")},
    {"k", "K", N_("Zahl der Spalte des Gitters, ganz, von 2 bis 100")},
    {"lambda", "lambda", N_("Wellenl\xC3\xA4nge in nm, ganz, von 380 bis 750, oder weiss")},
    {"n", "N", N_("Quellen je Spalt, ganz, von 1 bis 200")},
    {"l", "L", N_("Abstand des Schirms in m, von 0,1 bis 10")},
    {"theta", "theta", N_("Winkel in Grad, von -90 bis 90")},
    {"m", "m", N_("Ordnung der Messung, ganz, von 1 bis 20")},
    {"belichtung", "belichtung", N_("normal oder lang")},
    {"bereich", "bereich", N_("halber Winkelbereich des Bildes in Grad: 90, 45, 20, 10, 5 oder 2")},
};

std::string out_of_range(const std::string& word, const setting_name& n) {
  return explorer_tr_console("{1}: \"{2}\": {3} ist {4}.\n",
                             {PROGRAM, word, n.shown, explorer_tr_console(n.range)});
}

// One word into s; false when its value does not fit its setting.
bool apply_one(const setting_name& n, const std::string& value, explorer_settings* s) {
  const std::string name = n.name;
  double d = 0;
  long w = 0;
  if (name == "anordnung") {
    static const char* const kinds[ARRANGEMENT_COUNT] = {"spalt", "doppelspalt", "gitter"};
    for (int16_t k = 0; k < ARRANGEMENT_COUNT; ++k)
      if (same_name(value, kinds[k])) {
        s->arrangement = k;
        return true;
      }
    return false;
  }
  if (name == "b" || name == "g") {
    if (!read_decimal(value, &d)) return false;
    // Micrometres become whole nanometres, 0,51 giving 510. The limits are tested while the value
    // is still a double, so the cast to int32_t sees only numbers that fit. How g compares with b
    // is left to apply_setting_words, as the other word may still follow.
    const double nm = std::round(d * 1000.0);
    const int32_t lo = name == "b" ? B_MIN_NM : G_MIN_NM, hi = name == "b" ? B_MAX_NM : G_MAX_NM;
    if (nm < lo || nm > hi) return false;
    (name == "b" ? s->b_nm : s->g_nm) = int32_t(nm);
    return true;
  }
  if (name == "lambda") {
    if (same_name(value, "weiss") || same_name(value, "wei\xc3\x9f") || value == "WEI\xc3\x9f") {
      s->lambda_nm = LAMBDA_WHITE;
      return true;
    }
    if (!read_whole(value, &w) || w < LAMBDA_MIN_NM || w > LAMBDA_MAX_NM) return false;
    s->lambda_nm = int16_t(w);
    return true;
  }
  if (name == "l") {
    if (!read_decimal(value, &d)) return false;
    // Rounding matters because the product can fall just short: 1.15 * 100 is slightly under 115
    // in binary, and a bare cast would store 114 cm.
    const double cm = std::round(d * 100.0);
    if (cm < L_MIN_CM || cm > L_MAX_CM) return false;
    s->screen_cm = int16_t(cm);
    return true;
  }
  if (name == "theta") {
    if (!read_decimal(value, &d)) return false;
    const double centi = std::round(d * 100.0);
    if (std::fabs(centi) > THETA_LIMIT_CENTI) return false;
    s->theta_centi = int16_t(centi);
    return true;
  }
  if (name == "belichtung") {
    if (same_name(value, "normal"))
      s->long_exposure = 0;
    else if (same_name(value, "lang"))
      s->long_exposure = 1;
    else
      return false;
    return true;
  }
  // The settings from here on are all whole numbers, so they share one reading and differ only in
  // their limits.
  if (!read_whole(value, &w)) return false;
  if (name == "k") {
    if (w < K_MIN || w > K_MAX) return false;
    s->grating_slits = int16_t(w);
  } else if (name == "n") {
    if (w < N_MIN || w > N_MAX) return false;
    s->sources = int16_t(w);
  } else if (name == "m") {
    if (w < M_MIN || w > M_MAX) return false;
    s->order = int16_t(w);
  } else {  // bereich
    // Only the listed half ranges are accepted, and what is stored is the index into PLOT_RANGES,
    // not the degrees.
    for (int16_t i = 0; i < RANGE_CHOICES; ++i)
      if (PLOT_RANGES[i].half_degrees == w) {
        s->range_choice = i;
        return true;
      }
    return false;
  }
  return true;
}

// A length in um as the words write it: a point, no trailing zeros.
std::string micrometres(int32_t nm) {
  std::string t = std::to_string(nm / 1000);
  // Zeros are stripped only after a fraction has been added, so 100000 nm stays "100". The
  // fraction is not zero here, so the loop stops at a digit before it reaches the point: 2500
  // gives "2.500", then "2.5".
  if (nm % 1000 != 0) {
    char frac[8];
    std::snprintf(frac, sizeof frac, ".%03d", int(nm % 1000));
    t += frac;
    while (t.back() == '0') t.pop_back();
  }
  return t;
}

// Turns hundredths into thousandths so that micrometres can write them: 287 becomes 2870 and then
// "2.87". The sign is written separately because -50 / 100 has a whole part of 0, which cannot
// carry it; the result is "-0.5".
std::string hundredths(int32_t v) {
  std::string t = cat(v < 0 ? "-" : "", micrometres(std::abs(v) * 10));
  return t;
}

}  // namespace

// Some literals are split after a \x escape because the escape takes in every hex digit that
// follows: an "e" or "c" directly behind \x9F or \xBC would become part of it. The ranges and
// defaults are typed out and do not follow the constants.
const char SETTINGS_HELP[] =
    "\nBeugung \xE2\x80\x93 Experimentierfeld: Beugung an Spalt, Doppelspalt und Gitter.\n"
    "Aufruf: beugung-explorer [NAME=WERT ...]    (im Browser: ?NAME=WERT&NAME=WERT)\n"
    "  anordnung=spalt|doppelspalt|gitter   die Anordnung (spalt)\n"
    "  b=0.1..100      Spaltbreite in \xC2\xB5m (2)\n"
    "  g=0.2..500      Spaltabstand in \xC2\xB5m, gr\xC3\xB6\xC3\x9F"
    "er als b (10)\n"
    "  K=2..100        Zahl der Spalte des Gitters (10)\n"
    "  lambda=380..750 Wellenl\xC3\xA4nge in nm, oder lambda=weiss (550)\n"
    "  N=1..200        Quellen je Spalt (10)\n"
    "  L=0.1..10       Abstand des Schirms in m (1)\n"
    "  theta=-90..90   Winkel der Messmarke in Grad (10)\n"
    "  m=1..20         Ordnung der Messung (1)\n"
    "  belichtung=normal|lang   lange Belichtung hebt die schwachen Ordnungen (normal)\n"
    "  bereich=90|45|20|10|5|2  halber Winkelbereich des Bildes in Grad (90)\n"
    "Beispiel: beugung-explorer anordnung=gitter g=2 b=0.5 lambda=633 L=1\n"
    "Tasten: Tab und Umschalt+Tab Feld, + - und Pfeil auf/ab Wert, Bild auf/ab gro\xC3\x9F"
    "e Schritte,\n"
    "Pos1/Ende bis ans Ende, Pfeil links/rechts Winkel, Enter dr\xC3\xBC"
    "ckt, Esc beendet.\n";

int16_t slit_count(const explorer_settings& s) {
  return s.arrangement == ARRANGEMENT_SLIT          ? 1
         : s.arrangement == ARRANGEMENT_DOUBLE_SLIT ? 2
                                                    : s.grating_slits;
}

bool uses_spacing(const explorer_settings& s) { return s.arrangement != ARRANGEMENT_SLIT; }
bool uses_slit_count(const explorer_settings& s) { return s.arrangement == ARRANGEMENT_GRATING; }

// G and K depend on the arrangement; for the other rows only the index is checked, so step_setting
// can rely on this to turn away a row that does not exist.
bool row_applies(const explorer_settings& s, int16_t row) {
  if (row == ROW_G) return uses_spacing(s);
  if (row == ROW_K) return uses_slit_count(s);
  return row >= 0 && row < ROW_COUNT;
}

bool apply_setting_words(int count, const char* const* words, explorer_settings* s,
                         std::string* error) {
  // All words go into a copy, and *s is assigned only at the end, so one bad word leaves the
  // caller's settings untouched. If a name occurs twice, the later word wins.
  explorer_settings next = *s;
  bool g_given = false;
  for (int i = 0; i < count; ++i) {
    const std::string word = words[i];
    const size_t eq = word.find('=');
    std::string name = word.substr(0, eq);
    // The Greek letters as a keyboard may give them.
    if (name == "\xCE\xBB") name = "lambda";
    if (name == "\xCE\xB8") name = "theta";
    const setting_name* found = nullptr;
    for (const setting_name& n : NAMES)
      if (eq != std::string::npos && same_name(name, n.name)) found = &n;
    if (found == nullptr) {
      *error = explorer_tr_console(
          "{1}: \"{2}\" ist keine Einstellung. Einstellungen sind NAME=WERT; /h nennt sie.\n",
          {PROGRAM, word});
      return false;
    }
    if (!apply_one(*found, word.substr(eq + 1), &next)) {
      *error = out_of_range(word, *found);
      return false;
    }
    // Testing the first letter is enough only as long as no other entry of NAMES begins with g.
    if (found->name[0] == 'g') g_given = true;
  }
  // Compared after the last word, so the order does not matter: "b=20 g=30" is fine even if the
  // old g was 10. A g that was typed is reported as an error even for a single slit, rather than
  // silently changed.
  if (next.g_nm <= next.b_nm) {
    if (g_given || uses_spacing(next)) {
      *error = explorer_tr_console(
          "{1}: g = {2} \xC2\xB5m ist nicht gr\xC3\xB6\xC3\x9F"
          "er als b = {3} \xC2\xB5m: die Spalte w\xC3\xBCrden sich \xC3\xBC"
          "berdecken.\n",
          {PROGRAM, micrometres(next.g_nm), micrometres(next.b_nm)});
      return false;
    }
    // A single slit wider than the spacing it does not use: the spacing
    // moves up, so that a later change of the arrangement finds g > b.
    next.g_nm = spacing_above(next.b_nm);
  }
  // Also waits for the last word, so that theta and bereich may come in either order; an angle
  // outside the chosen range is moved to its edge without an error.
  clamp_theta_to_range(&next);
  *s = next;
  return true;
}

// Writes words that apply_setting_words can read back. The spacing and the slit count are left out
// where the arrangement does not use them, so reading the words back leaves those two fields to
// the settings they are applied to.
std::string setting_words(const explorer_settings& s, char separator) {
  static const char* const kinds[ARRANGEMENT_COUNT] = {"spalt", "doppelspalt", "gitter"};
  std::string t = std::string("anordnung=") + kinds[s.arrangement];
  auto add = [&](const std::string& word) {
    t += separator;
    t += word;
  };
  add(cat("b=", micrometres(s.b_nm)));
  if (uses_spacing(s)) add(cat("g=", micrometres(s.g_nm)));
  if (uses_slit_count(s)) add(cat("K=", std::to_string(s.grating_slits)));
  add(s.lambda_nm == LAMBDA_WHITE ? std::string("lambda=weiss")
                                  : cat("lambda=", std::to_string(s.lambda_nm)));
  add(cat("N=", std::to_string(s.sources)));
  add(cat("L=", hundredths(s.screen_cm)));
  add(cat("theta=", hundredths(s.theta_centi)));
  add(cat("m=", std::to_string(s.order)));
  add(cat("belichtung=", s.long_exposure ? "lang" : "normal"));
  add(cat("bereich=", std::to_string(PLOT_RANGES[s.range_choice].half_degrees)));
  return t;
}

bool step_setting(explorer_settings* s, int16_t row, int16_t direction, int16_t size) {
  if (!row_applies(*s, row) || direction == 0) return false;
  // Kept for three uses: restoring a value, finding the L grid from the old distance, and telling
  // at the end whether anything changed.
  const explorer_settings before = *s;
  // Reduced to its sign because it serves as a factor below; a direction of 3 would otherwise
  // triple the step.
  direction = direction > 0 ? 1 : -1;
  switch (row) {
    case ROW_ARRANGEMENT:
      step_count(&s->arrangement, 0, ARRANGEMENT_COUNT - 1, direction, size, 1);
      break;
    case ROW_B: {
      // With a spacing in use the slits may not overlap; a single slit
      // pushes the spacing it does not use ahead of it.
      const int32_t hi = uses_spacing(*s) ? std::min(B_MAX_NM, s->g_nm - 10) : B_MAX_NM;
      step_length(&s->b_nm, B_MIN_NM, hi, direction, size);
      if (s->b_nm > hi) s->b_nm = before.b_nm;
      // Keeps g above b for the single slit, whose width is not limited by g. With g at 10000 nm,
      // widening b from 9900 to 10000 moves g to 11000.
      if (s->g_nm <= s->b_nm) s->g_nm = spacing_above(s->b_nm);
      break;
    }
    case ROW_G:
      // The lower limit holds g at least 10 nm above b: with b at 2000 nm, a step down from 2100
      // would give 2000 and stops at 2010.
      step_length(&s->g_nm, std::max(G_MIN_NM, s->b_nm + 10), G_MAX_NM, direction, size);
      if (s->g_nm <= s->b_nm) s->g_nm = before.g_nm;
      break;
    case ROW_K:
      step_count(&s->grating_slits, K_MIN, K_MAX, direction, size, 10);
      break;
    case ROW_LAMBDA:
      s->lambda_nm = lambda_step(s->lambda_nm, direction, size);
      break;
    case ROW_N:
      if (size == STEP_END)
        s->sources = direction > 0 ? N_MAX : N_MIN;
      else
        s->sources = direction > 0 ? source_choice_up(s->sources, size == STEP_LARGE ? 3 : 1)
                                   : source_choice_down(s->sources, size == STEP_LARGE ? 3 : 1);
      break;
    case ROW_L:
      step_count(&s->screen_cm, L_MIN_CM, L_MAX_CM, direction, size, 100);
      // step_count moves by a single centimetre here, which mainly shows whether there is room to
      // move; the result is then put on the next multiple of 10 cm, so 100 goes to 110 or 90. At a
      // limit nothing has changed, and the value is left alone.
      if (size != STEP_END && s->screen_cm % 10 != 0 && s->screen_cm != before.screen_cm)
        s->screen_cm = int16_t(
            (direction > 0 ? before.screen_cm / 10 * 10 + 10 : (before.screen_cm - 1) / 10 * 10));
      break;
    case ROW_THETA: {
      const int limit = PLOT_RANGES[s->range_choice].half_degrees * 100;
      const int step = PLOT_RANGES[s->range_choice].theta_step_centi;
      if (size == STEP_END) {
        s->theta_centi = int16_t(direction * limit);
      } else {
        const int by = step * (size == STEP_LARGE ? 10 : 1);
        // Onto the step's grid, so that a typed 2,87 degrees steps to 3,00.
        const int below = floor_div(s->theta_centi, by) * by;
        // With by at 100, -287 has the grid point -300 below it: up gives -200, down gives -300. A
        // value already on the grid needs a full step down, or it would stay where it is.
        const int on_grid =
            direction > 0 ? below + by : (below == s->theta_centi ? below - by : below);
        s->theta_centi = int16_t(std::clamp(on_grid, -limit, limit));
      }
      break;
    }
    case ROW_M:
      step_count(&s->order, M_MIN, M_MAX, direction, size, 5);
      break;
    case ROW_EXPOSURE:
      s->long_exposure = int16_t(direction > 0 ? 1 : 0);
      break;
    case ROW_RANGE:
      // "+" widens the range: the choices run from the widest.
      step_count(&s->range_choice, 0, RANGE_CHOICES - 1, int16_t(-direction), size, 2);
      // A narrower range may leave the angle outside the plot, so theta can change along with this
      // row.
      clamp_theta_to_range(s);
      break;
    default:
      return false;
  }
  return !(before == *s);
}

// Tries a small step on a copy, so the answer follows the same limits as step_setting without
// repeating them. A row that does not apply gives false.
bool can_step(const explorer_settings& s, int16_t row, int16_t direction) {
  explorer_settings probe = s;
  return step_setting(&probe, row, direction, STEP_SMALL);
}

void set_theta_centi(explorer_settings* s, long centi) {
  const int limit = PLOT_RANGES[s->range_choice].half_degrees * 100;
  // Clamped as a long before narrowing, so a large argument ends at the edge of the range instead
  // of wrapping in int16_t.
  s->theta_centi = int16_t(std::clamp<long>(centi, -limit, limit));
}
