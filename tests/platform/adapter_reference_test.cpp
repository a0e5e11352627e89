// SPDX-License-Identifier: GPL-2.0-or-later
// Every primitive against a deliberately plain reference: random cases on a
// screen of random colours, drawn by the adapter and by per-pixel formulas
// and step-by-step walks on a copy, must agree on every pixel of the screen,
// and every pixel the primitive changed must lie in a rectangle it marked
// (the presents and the GIF writer take only those). A failure names the
// case by its number and parameters, and the first wrong pixel.
//
// The references are written for clarity, not speed: Bresenham's walk as
// textbook, the midpoint ellipse in exact integers with the arc's range
// tested by atan2, the thick ring and polygons by exact integer tests per
// pixel, the flood fill as a breadth-first search, text and images pixel by
// pixel. Radii stay where the adapter's doubles are exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "adapter_fixture.h"
#include "adapter_sink.h"  // the random screens are painted straight in

namespace {

constexpr int W = pc::ADAPTER_SCREEN_WIDTH, H = pc::ADAPTER_SCREEN_HEIGHT;

struct box {
  int x0, y0, x1, y1;
};

// The reference's screen and the settings of the case in progress.
struct model {
  std::vector<uint8_t> pixels;
  std::vector<bool> toggled;  // XOR: pixels already toggled by this primitive
  box clip{};
  int vx = 0, vy = 0;  // the viewport's corner: relative coordinates start there
  uint8_t color = 15;
  uint16_t line_bits = 0xFFFF;
  bool thick = false;
  bool xor_mode = false;
  uint8_t fill_bits[8] = {};
  uint8_t fill_color = 15;

  bool in_clip(int x, int y) const {
    return x >= clip.x0 && x <= clip.x1 && y >= clip.y0 && y <= clip.y1;
  }
  uint8_t& at(int x, int y) { return pixels[size_t(y) * W + size_t(x)]; }
  // A line operation's pixel: XOR toggles each pixel once per primitive.
  void line_put(int x, int y) {
    if (!in_clip(x, y)) return;
    if (!xor_mode) {
      at(x, y) = color;
    } else if (!toggled[size_t(y) * W + size_t(x)]) {
      toggled[size_t(y) * W + size_t(x)] = true;
      at(x, y) ^= color;
    }
  }
  void fill_put(int x, int y) {
    if (!in_clip(x, y)) return;
    at(x, y) = (fill_bits[y & 7] >> (7 - (x & 7))) & 1 ? fill_color : 0;
  }
  void begin() {
    if (xor_mode) toggled.assign(size_t(W) * H, false);
  }
};

// --- lines ------------------------------------------------------------------

// Bresenham's walk from (x1, y1), the pattern counted from the first pixel;
// a thick line is widened across its major axis. Ties stay on the start's side.
void ref_line(model& m, int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const bool steep = dy > dx;
  const int dm = steep ? dy : dx, dn = steep ? dx : dy;
  const int sm = steep ? (y2 >= y1 ? 1 : -1) : (x2 >= x1 ? 1 : -1);
  const int sn = steep ? (x2 >= x1 ? 1 : -1) : (y2 >= y1 ? 1 : -1);
  int mj = steep ? y1 : x1, mn = steep ? x1 : y1;
  int64_t d = 2 * int64_t(dn) - dm;
  for (int i = 0; i <= dm; ++i) {
    if (m.line_bits & (0x8000u >> (i & 15))) {
      for (int t = m.thick ? -1 : 0; t <= (m.thick ? 1 : 0); ++t) {
        if (steep)
          m.line_put(mn + t, mj);
        else
          m.line_put(mj, mn + t);
      }
    }
    if (d > 0) {
      mn += sn;
      d -= 2 * int64_t(dm);
    }
    d += 2 * int64_t(dn);
    mj += sm;
  }
}

// --- arcs -------------------------------------------------------------------

struct arc_params {
  int cx, cy, start, end, rx, ry;
};

// Counter-clockwise from start to end, half a degree of slack at either end;
// the angle is the pixel's parametric one, its direction on the circle the
// ellipse is scaled from. The centre has no direction and always counts.
bool ref_on_arc(const arc_params& a, int ox, int oy) {
  if (a.end - a.start >= 360) return true;
  int s = a.start % 360, e = a.end % 360;
  if (s < 0) s += 360;
  if (e < 0) e += 360;
  if (e == s && a.end != a.start) return true;  // a whole number of turns
  if (e < s) e += 360;
  if (ox == 0 && oy == 0) return true;
  double deg =
      std::atan2(-oy / double(std::max(a.ry, 1)), ox / double(std::max(a.rx, 1))) * (180 / M_PI);
  if (deg < 0) deg += 360;
  for (double turn : {deg - 360, deg, deg + 360})
    if (turn >= s - 0.5 && turn <= e + 0.5) return true;
  return false;
}

void arc_pixel(model& m, const arc_params& a, int ox, int oy) {
  if (m.in_clip(a.cx + ox, a.cy + oy) && ref_on_arc(a, ox, oy))
    m.at(a.cx + ox, a.cy + oy) = m.color;
}

// The midpoint ellipse in integers (every decision value times 4), mirrored
// into the four quadrants; radius 0 is a straight stroke through the centre.
void ref_outline(model& m, const arc_params& a) {
  const int64_t rx = a.rx, ry = a.ry;
  if (rx == 0 || ry == 0) {
    for (int t = -a.rx; t <= a.rx; ++t) arc_pixel(m, a, t, 0);
    for (int t = -a.ry; t <= a.ry; ++t) arc_pixel(m, a, 0, t);
    return;
  }
  auto four = [&](int64_t x, int64_t y) {
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) arc_pixel(m, a, int(sx * x), int(sy * y));
  };
  const int64_t rx2 = rx * rx, ry2 = ry * ry;
  int64_t x = 0, y = ry;
  int64_t d = 4 * ry2 - 4 * rx2 * ry + rx2;
  while (ry2 * x <= rx2 * y) {
    four(x, y);
    if (d < 0) {
      d += 4 * ry2 * (2 * x + 3);
    } else {
      d += 4 * ry2 * (2 * x + 3) + 4 * rx2 * (2 - 2 * y);
      --y;
    }
    ++x;
  }
  d = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  for (; y > 0; --y) {
    four(x, y);
    if (d > 0) {
      d += 4 * rx2 * (3 - 2 * y);
    } else {
      d += 4 * ry2 * (2 * x + 2) + 4 * rx2 * (3 - 2 * y);
      ++x;
    }
  }
  if (y == 0)
    for (int64_t tip = x; tip <= std::max(x, rx); ++tip) four(tip, 0);
}

// A thick arc: the outline and the ring on or inside the ellipse 1.5 pixels
// outside it and not strictly inside the one 1.5 pixels inside it, tested
// exactly in doubled units.
void ref_thick(model& m, const arc_params& a) {
  const int64_t ox2 = 2 * a.rx + 3, oy2 = 2 * a.ry + 3, ix2 = 2 * a.rx - 3, iy2 = 2 * a.ry - 3;
  const int lo_x = std::max(-(a.rx + 1), m.clip.x0 - a.cx),
            hi_x = std::min(a.rx + 1, m.clip.x1 - a.cx);
  const int lo_y = std::max(-(a.ry + 1), m.clip.y0 - a.cy),
            hi_y = std::min(a.ry + 1, m.clip.y1 - a.cy);
  for (int oy = lo_y; oy <= hi_y; ++oy)
    for (int ox = lo_x; ox <= hi_x; ++ox) {
      const int64_t x2 = 2 * int64_t(ox), y2 = 2 * int64_t(oy);
      const bool outer = x2 * x2 * oy2 * oy2 + y2 * y2 * ox2 * ox2 <= ox2 * ox2 * oy2 * oy2;
      const bool inner =
          ix2 > 0 && iy2 > 0 && x2 * x2 * iy2 * iy2 + y2 * y2 * ix2 * ix2 < ix2 * ix2 * iy2 * iy2;
      if (outer && !inner) arc_pixel(m, a, ox, oy);
    }
  ref_outline(m, a);
}

// --- areas ------------------------------------------------------------------

// Corners in either order; only the pixels in the clip box are looked at.
void ref_bar(model& m, int x0, int y0, int x1, int y1) {
  for (int y = std::max(std::min(y0, y1), m.clip.y0); y <= std::min(std::max(y0, y1), m.clip.y1);
       ++y)
    for (int x = std::max(std::min(x0, x1), m.clip.x0); x <= std::min(std::max(x0, x1), m.clip.x1);
         ++x)
      m.fill_put(x, y);
}

// Even-odd at pixel centres with the crossings themselves inside: a pixel is
// filled when an odd number of edge crossings lie left of it, or one on it.
// An edge counts for the rows from its upper end to just before its lower.
void ref_fillpoly(model& m, const std::vector<int>& xs, const std::vector<int>& ys) {
  const size_t n = xs.size();
  for (int y = m.clip.y0; y <= m.clip.y1; ++y)
    for (int x = m.clip.x0; x <= m.clip.x1; ++x) {
      int left = 0;
      bool on = false;
      for (size_t i = 0; i < n; ++i) {
        const int64_t xa = xs[i], ya = ys[i], xb = xs[(i + 1) % n], yb = ys[(i + 1) % n];
        if (!((ya <= y && y < yb) || (yb <= y && y < ya))) continue;
        // Sign of x minus the crossing, exactly.
        const int64_t s = ((x - xa) * (yb - ya) - (y - ya) * (xb - xa)) * (yb > ya ? 1 : -1);
        left += s > 0;
        on = on || s == 0;
      }
      if (on || left % 2 == 1) m.fill_put(x, y);
    }
}

// Four-way breadth-first search inside the clip box, stopped by the border colour.
void ref_floodfill(model& m, int sx, int sy, uint8_t border) {
  if (!m.in_clip(sx, sy) || m.at(sx, sy) == border) return;
  std::vector<bool> seen(size_t(W) * H, false);
  std::deque<std::pair<int, int>> queue{{sx, sy}};
  seen[size_t(sy) * W + size_t(sx)] = true;
  std::vector<std::pair<int, int>> reached;
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    reached.push_back({x, y});
    const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
    for (int k = 0; k < 4; ++k) {
      if (!m.in_clip(nx[k], ny[k]) || seen[size_t(ny[k]) * W + size_t(nx[k])]) continue;
      if (m.at(nx[k], ny[k]) == border) continue;
      seen[size_t(ny[k]) * W + size_t(nx[k])] = true;
      queue.push_back({nx[k], ny[k]});
    }
  }
  for (const auto& [x, y] : reached) m.fill_put(x, y);
}

// --- text and images --------------------------------------------------------

struct text_params {
  std::string text;
  int x, y;    // absolute
  int sx, sy;  // pixels per font pixel along and across the text
  bool vertical;
  int horiz, vert;
};

// Every pixel of the cell looks its font bit up: along the text from the
// left, or for vertical text from the bottom upwards, glyph rows across.
void ref_text(model& m, const text_params& t) {
  const int length = int(t.text.size());
  if (length == 0) return;
  const int along = 8 * t.sx * length, across = 8 * t.sy;
  const int bw = t.vertical ? across : along, bh = t.vertical ? along : across;
  const int left = t.x - (t.horiz == 1 ? bw / 2 : t.horiz == 2 ? bw - 1 : 0);
  const int top = t.y - (t.vert == 1 ? bh / 2 : t.vert == 0 ? bh - 1 : 0);
  for (int y = std::max(top, m.clip.y0); y <= std::min(top + bh - 1, m.clip.y1); ++y)
    for (int x = std::max(left, m.clip.x0); x <= std::min(left + bw - 1, m.clip.x1); ++x) {
      const int a = t.vertical ? top + bh - 1 - y : x - left;  // along the text
      const int c = t.vertical ? x - left : y - top;           // across it
      const uint8_t ch = uint8_t(t.text[size_t(a / (8 * t.sx))]);
      const int col = a % (8 * t.sx) / t.sx, row = c / t.sy;
      if (pc::adapter_font_8x8[ch * 8 + row] & (0x80 >> col)) m.at(x, y) = m.color;
    }
}

// getimage reads what lies on the screen, 0 beyond it; putimage combines
// each image pixel inside the clip box with the operation.
void ref_image(model& m, int gx, int gy, int w, int h, int px0, int py0, int op) {
  std::vector<uint8_t> image(size_t(w) * size_t(h), 0);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if (gx + c >= 0 && gx + c < W && gy + r >= 0 && gy + r < H)
        image[size_t(r) * size_t(w) + size_t(c)] = m.at(gx + c, gy + r);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      if (!m.in_clip(px0 + c, py0 + r)) continue;
      uint8_t& p = m.at(px0 + c, py0 + r);
      const uint8_t v = image[size_t(r) * size_t(w) + size_t(c)];
      p = op == pc::ADAPTER_XOR       ? uint8_t(p ^ v)
          : op == pc::ADAPTER_PUT_OR  ? uint8_t(p | v)
          : op == pc::ADAPTER_PUT_AND ? uint8_t(p & v)
          : op == pc::ADAPTER_PUT_NOT ? uint8_t(~v & 0x0F)
                                      : v;
    }
}

// --- the cases ----------------------------------------------------------------

// Blocks and noise in all sixteen colours, so that patterns, XOR and the
// flood fill's borders meet every kind of neighbour.
void paint_random_screen(std::mt19937& rng) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) pc::adapter_fb[y][x] = uint8_t(rng() & 15);
  for (int k = 0; k < 60; ++k) {
    const int x0 = int(rng() % W), y0 = int(rng() % H);
    const int x1 = std::min(W - 1, x0 + int(rng() % 200)),
              y1 = std::min(H - 1, y0 + int(rng() % 150));
    const uint8_t c = uint8_t(rng() & 15);
    for (int y = y0; y <= y1; ++y) std::memset(&pc::adapter_fb[y][x0], c, size_t(x1 - x0 + 1));
  }
}

struct checker {
  std::mt19937 rng{20261226};
  int case_number = 0;

  int pick(int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); }
  // Mostly near the viewport, now and then far off or at the 16-bit limits.
  int16_t coord(int mid, int spread) {
    switch (rng() % 8) {
      case 0:
        return int16_t(pick(-32000, 32000));
      case 1:
        return int16_t(mid + pick(-3 * spread, 3 * spread));
      default:
        return int16_t(mid + pick(-spread, spread));
    }
  }

  // Draws with the adapter and with the reference, then compares; false
  // after a failure was reported.
  template <typename Adapter, typename Reference>
  bool check(const std::string& what, model& m, Adapter draw, Reference reference) {
    const std::vector<uint8_t> before = screen_copy();
    m.pixels = before;
    m.begin();
    reference(m);
    const std::vector<pc::display_rect> marks = marks_of(draw);
    const std::string name = "case " + std::to_string(case_number) + ": " + what;
    const ::testing::AssertionResult agrees = pixels_match(m.pixels, 0, 0, W - 1, H - 1);
    EXPECT_TRUE(agrees) << name;
    if (!agrees) return false;
    // Outside the marked rectangles the screen is as before.
    std::vector<uint8_t> marked_only = before;
    const std::vector<uint8_t> after = screen_copy();
    for (const pc::display_rect& r : marks) copy_rect(marked_only, after, r.x0, r.y0, r.x1, r.y1);
    const ::testing::AssertionResult marked = pixels_match(marked_only, 0, 0, W - 1, H - 1);
    EXPECT_TRUE(marked) << name << "\na pixel changed outside the " << marks.size()
                        << " marked rectangles";
    return bool(marked);
  }

  // A viewport (clipping on or off), colours, line and fill settings, on
  // the adapter and in the model alike; the description goes into what.
  void settings(model& m, std::ostringstream& what) {
    pc::setviewport(0, 0, W - 1, H - 1, 1);
    int l = 0, t = 0, r = W - 1, b = H - 1, clip = 1;
    if (rng() % 4 != 0) {
      l = pick(0, W - 1);
      r = pick(l, W - 1);
      t = pick(0, H - 1);
      b = pick(t, H - 1);
      clip = rng() % 6 != 0;
    }
    pc::setviewport(int16_t(l), int16_t(t), int16_t(r), int16_t(b), int16_t(clip));
    m.vx = l;
    m.vy = t;
    m.clip = clip ? box{l, t, r, b} : box{0, 0, W - 1, H - 1};
    const int color = pick(0, 17);  // 16 and 17: only the low four bits count
    m.color = uint8_t(color & 15);
    pc::setcolor(int16_t(color));
    const bool solid = rng() % 2 == 0;
    m.line_bits = solid ? 0xFFFF : uint16_t(rng());
    m.thick = rng() % 2 == 0;
    m.xor_mode = rng() % 3 == 0;
    pc::setlinestyle(solid ? pc::ADAPTER_LINE_SOLID : pc::ADAPTER_LINE_USER, m.line_bits,
                     m.thick ? pc::ADAPTER_THICK : pc::ADAPTER_THIN);
    pc::setwritemode(m.xor_mode ? pc::ADAPTER_XOR : pc::ADAPTER_COPY);
    m.fill_color = uint8_t(pick(0, 15));
    if (rng() % 2 == 0) {
      std::memset(m.fill_bits, 0xFF, 8);
      pc::setfillstyle(pc::ADAPTER_FILL_SOLID, m.fill_color);
    } else {
      for (uint8_t& row : m.fill_bits) row = uint8_t(rng());
      pc::setfillpattern(m.fill_bits, m.fill_color);
    }
    what << "setviewport(" << l << "," << t << "," << r << "," << b << "," << clip << "); setcolor("
         << color << "); setlinestyle(" << (solid ? "solid" : "user") << ", 0x" << std::hex
         << m.line_bits << std::dec << ", " << (m.thick ? "thick" : "thin") << "); setwritemode("
         << (m.xor_mode ? "xor" : "copy") << "); fill colour " << int(m.fill_color) << " rows";
    for (uint8_t row : m.fill_bits) what << " " << int(row);
    what << ";\n";
  }
};

TEST_F(adapter_on, every_primitive_agrees_with_the_plain_reference_and_marks_what_it_changed) {
  checker k;
  model m;
  for (k.case_number = 0; k.case_number < 3000; ++k.case_number) {
    if (k.case_number % 40 == 0) paint_random_screen(k.rng);
    std::ostringstream what;
    k.settings(m, what);
    const int cx = (m.clip.x0 + m.clip.x1) / 2 - m.vx, cy = (m.clip.y0 + m.clip.y1) / 2 - m.vy;
    bool ok = true;
    switch (k.rng() % 10) {
      case 0:
      case 1: {
        const int16_t x1 = k.coord(cx, 300), y1 = k.coord(cy, 300);
        const int16_t x2 = k.coord(cx, 300), y2 = k.coord(cy, 300);
        what << "line(" << x1 << "," << y1 << "," << x2 << "," << y2 << ")";
        ok = k.check(
            what.str(), m, [&] { pc::line(x1, y1, x2, y2); },
            [&](model& r) { ref_line(r, r.vx + x1, r.vy + y1, r.vx + x2, r.vy + y2); });
        break;
      }
      case 2: {
        const int16_t l = k.coord(cx, 200), t = k.coord(cy, 200);
        const int16_t r = k.coord(cx, 200), b = k.coord(cy, 200);
        what << "rectangle(" << l << "," << t << "," << r << "," << b << ")";
        ok = k.check(
            what.str(), m, [&] { pc::rectangle(l, t, r, b); },
            [&](model& s) {
              const int L = s.vx + l, T = s.vy + t, R = s.vx + r, B = s.vy + b;
              ref_line(s, L, T, R, T);
              ref_line(s, R, T, R, B);
              ref_line(s, L, B, R, B);
              ref_line(s, L, T, L, B);
            });
        break;
      }
      case 3: {
        std::vector<int16_t> points;
        const int n = k.pick(1, 6);
        what << "drawpoly(" << n << ",";
        for (int i = 0; i < n; ++i) {
          points.push_back(k.coord(cx, 150));
          points.push_back(k.coord(cy, 150));
          what << " " << points[size_t(2 * i)] << "," << points[size_t(2 * i + 1)];
        }
        what << ")";
        ok = k.check(
            what.str(), m, [&] { pc::drawpoly(int16_t(n), points.data()); },
            [&](model& s) {
              for (int i = 0; i + 1 < n; ++i)
                ref_line(s, s.vx + points[size_t(2 * i)], s.vy + points[size_t(2 * i + 1)],
                         s.vx + points[size_t(2 * i + 2)], s.vy + points[size_t(2 * i + 3)]);
            });
        break;
      }
      case 4:
      case 5: {
        // Radii: small ones and 0 often; large ones thin, where the ring's
        // reference costs little.
        auto radius = [&] {
          switch (k.rng() % 4) {
            case 0:
              return k.pick(0, 3);
            case 1:
              return k.pick(0, 40);
            case 2:
              return k.pick(0, 250);
            default:
              return m.thick ? k.pick(0, 400) : k.pick(0, 3000);
          }
        };
        const int16_t x = k.coord(cx, 200), y = k.coord(cy, 200);
        const int16_t rx = int16_t(radius()), ry = k.rng() % 4 == 0 ? rx : int16_t(radius());
        const int16_t start = int16_t(k.pick(-800, 800));
        const int16_t end = k.rng() % 8 == 0 ? start : int16_t(start + k.pick(-400, 400));
        const int16_t sign_x = k.rng() % 8 == 0 ? -1 : 1;  // a negative radius counts as positive
        what << "ellipse(" << x << "," << y << "," << start << "," << end << "," << sign_x * rx
             << "," << ry << ")";
        const arc_params a{m.vx + x, m.vy + y, start, end, rx, ry};
        if (std::abs(a.cx) > 20000 || std::abs(a.cy) > 20000) break;  // outside the exact range
        ok = k.check(
            what.str(), m, [&] { pc::ellipse(x, y, start, end, int16_t(sign_x * rx), ry); },
            [&](model& s) {
              if (s.thick)
                ref_thick(s, a);
              else
                ref_outline(s, a);
            });
        break;
      }
      case 6: {
        const int16_t l = k.coord(cx, 250), t = k.coord(cy, 250);
        const int16_t r = k.coord(cx, 250), b = k.coord(cy, 250);
        what << "bar(" << l << "," << t << "," << r << "," << b << ")";
        ok = k.check(
            what.str(), m, [&] { pc::bar(l, t, r, b); },
            [&](model& s) { ref_bar(s, s.vx + l, s.vy + t, s.vx + r, s.vy + b); });
        if (ok && k.rng() % 4 == 0) {
          const int16_t fx = int16_t(k.pick(-10, W)), fy = int16_t(k.pick(-10, H));
          const int16_t border = int16_t(k.pick(0, 15));
          std::ostringstream flood;
          flood << what.str() << ";\nfloodfill(" << fx << "," << fy << "," << border << ")";
          ok = k.check(
              flood.str(), m, [&] { pc::floodfill(fx, fy, border); },
              [&](model& s) { ref_floodfill(s, s.vx + fx, s.vy + fy, uint8_t(border)); });
        }
        break;
      }
      case 7: {
        std::vector<int> xs, ys;
        std::vector<int16_t> points;
        const int n = k.pick(2, 7);
        what << "fillpoly(" << n << ",";
        for (int i = 0; i < n; ++i) {
          points.push_back(int16_t(cx + k.pick(-120, 120)));
          points.push_back(int16_t(cy + k.pick(-120, 120)));
          xs.push_back(m.vx + points[size_t(2 * i)]);
          ys.push_back(m.vy + points[size_t(2 * i + 1)]);
          what << " " << points[size_t(2 * i)] << "," << points[size_t(2 * i + 1)];
        }
        what << ")";
        ok = k.check(
            what.str(), m, [&] { pc::fillpoly(int16_t(n), points.data()); },
            [&](model& s) {
              const box full = s.clip;  // the fill looks only at rows and columns it may reach
              s.clip = {std::max(full.x0, *std::min_element(xs.begin(), xs.end())),
                        std::max(full.y0, *std::min_element(ys.begin(), ys.end())),
                        std::min(full.x1, *std::max_element(xs.begin(), xs.end())),
                        std::min(full.y1, *std::max_element(ys.begin(), ys.end()))};
              if (s.clip.x0 <= s.clip.x1 && s.clip.y0 <= s.clip.y1) ref_fillpoly(s, xs, ys);
              s.clip = full;
              for (int i = 0; i < n; ++i)
                ref_line(s, xs[size_t(i)], ys[size_t(i)], xs[size_t((i + 1) % n)],
                         ys[size_t((i + 1) % n)]);
            });
        break;
      }
      case 8: {
        text_params t;
        const int length = k.pick(0, 12);
        for (int i = 0; i < length; ++i) t.text.push_back(char(k.pick(1, 255)));
        t.vertical = k.rng() % 4 == 0;
        t.horiz = k.pick(0, 2);
        t.vert = k.pick(0, 2);
        const bool user = k.rng() % 2 == 0;
        int16_t size = 1, mx = 1, dx = 1, my = 1, dy = 1;
        if (user) {
          // As gtextsize passes them (128 steps, halved below the screen
          // size), and small ratios with divisors of 0 and below.
          const bool toolkit = k.rng() % 2 == 0;
          mx = int16_t(toolkit ? k.pick(100, 639) : k.pick(-2, 12));
          dx = int16_t(toolkit ? k.pick(16, 128) : k.pick(-1, 4));
          my = int16_t(toolkit ? k.pick(100, 479) : k.pick(-2, 12));
          dy = int16_t(toolkit ? k.pick(16, 128) : k.pick(-1, 4));
          auto ratio = [](int mul, int div) {
            return div <= 0 || mul <= 0 ? 1 : std::max(1, mul / div);
          };
          t.sx = ratio(mx, dx);
          t.sy = ratio(my, dy);
        } else {
          size = int16_t(k.rng() % 3 == 0 ? k.pick(0, 5) : 1);
          pc::setusercharsize(1, 1, 1, 1);
          t.sx = t.sy = std::max<int>(size, 1);
        }
        const bool advance = k.rng() % 2 == 0;
        const int16_t x = k.coord(cx, 150), y = k.coord(cy, 150);
        t.x = m.vx + x;
        t.y = m.vy + y;
        pc::settextjustify(int16_t(t.horiz), int16_t(t.vert));
        if (user) pc::setusercharsize(mx, dx, my, dy);
        pc::settextstyle(pc::ADAPTER_FONT_BITMAP,
                         t.vertical ? pc::ADAPTER_VERT_DIR : pc::ADAPTER_HORIZ_DIR,
                         user ? int16_t(0) : size);
        what << "settextjustify(" << t.horiz << "," << t.vert << "); setusercharsize(" << mx << ","
             << dx << "," << my << "," << dy << "); settextstyle(0," << t.vertical << ","
             << (user ? 0 : size) << "); " << (advance ? "moveto; outtext(" : "outtextxy(") << x
             << "," << y << ", " << length << " bytes:";
        for (char c : t.text) what << " " << int(uint8_t(c));
        what << ")";
        ok = k.check(
            what.str(), m,
            [&] {
              if (advance) {
                pc::moveto(x, y);
                pc::outtext(t.text.c_str());
              } else {
                pc::outtextxy(x, y, t.text.c_str());
              }
            },
            [&](model& s) { ref_text(s, t); });
        if (ok && advance && 8 * t.sx * length <= INT16_MAX - 700) {  // no 16-bit wrap
          const bool moves = !t.vertical && t.horiz == 0;
          EXPECT_EQ(pc::getx(), int16_t(x + (moves ? 8 * t.sx * length : 0))) << what.str();
          EXPECT_EQ(pc::gety(), y) << what.str();
          EXPECT_EQ(pc::textwidth(t.text.c_str()), 8 * t.sx * length) << what.str();
          EXPECT_EQ(pc::textheight(t.text.c_str()), 8 * t.sy) << what.str();
        }
        break;
      }
      default: {
        if (k.rng() % 3 == 0) {
          const int16_t x = k.coord(cx, 200), y = k.coord(cy, 200);
          const int16_t c = int16_t(k.pick(0, 15));
          what << "putpixel(" << x << "," << y << "," << c << ")";
          ok = k.check(
              what.str(), m, [&] { pc::putpixel(x, y, c); },
              [&](model& s) {
                if (s.in_clip(s.vx + x, s.vy + y)) s.at(s.vx + x, s.vy + y) = uint8_t(c);
              });
          break;
        }
        const int w = k.pick(1, 90), h = k.pick(1, 60);
        const int16_t gl = int16_t(k.pick(-100, W) - m.vx), gt = int16_t(k.pick(-70, H) - m.vy);
        const int16_t pl = int16_t(k.pick(-100, W) - m.vx), pt = int16_t(k.pick(-70, H) - m.vy);
        const int op = k.pick(0, 4);
        const bool flipped = k.rng() % 4 == 0;  // corners given right to left, bottom to top
        what << "getimage(" << gl << "," << gt << ", " << w << " x " << h
             << (flipped ? " flipped" : "") << "); putimage(" << pl << "," << pt << ", op " << op
             << ")";
        std::vector<uint8_t> buffer(
            pc::imagesize(gl, gt, int16_t(gl + w - 1), int16_t(gt + h - 1)));
        ok = k.check(
            what.str(), m,
            [&] {
              if (flipped)
                pc::getimage(int16_t(gl + w - 1), int16_t(gt + h - 1), gl, gt, buffer.data());
              else
                pc::getimage(gl, gt, int16_t(gl + w - 1), int16_t(gt + h - 1), buffer.data());
              pc::putimage(pl, pt, buffer.data(), int16_t(op));
            },
            [&](model& s) { ref_image(s, s.vx + gl, s.vy + gt, w, h, s.vx + pl, s.vy + pt, op); });
        break;
      }
    }
    if (!ok) return;
  }
}

}  // namespace
