// SPDX-License-Identifier: GPL-2.0-or-later
// Draws a test picture of every drawing primitive of the graphics toolkit on
// the headless display and writes it as a PNG: primitives_picture OUTPUT.png
#include <cmath>
#include <cstdio>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/graphics.h>
#include <tarvelin/headless.h>
#include <tarvelin/picture_writers.h>

namespace {

constexpr uint8_t HATCH[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
constexpr uint8_t FULL[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

struct box {
  int16_t left, top, right, bottom;  // screen pixels
  const char* label;
};

// Six framed parts, two columns by three rows.
constexpr box LINES = {8, 24, 315, 168, "Linien: d\x81nn, dick, Muster, XOR"};
constexpr box SHADING = {324, 24, 631, 168, "Schattierte Linienz\x81ge"};
constexpr box BARS = {8, 176, 315, 320, "Balken, 3D-Balken, F\x81llungen"};
constexpr box PANEL = {324, 176, 631, 320, "Tafel mit Fasen und Text"};
constexpr box ARCS = {8, 328, 315, 472, "B\x94gen d\x81nn und dick"};
constexpr box TEXT = {324, 328, 631, 472, "Text und Bildkopie"};

// A screen-pixel window over the whole screen, y downwards.
void whole_screen() {
  gviewport(0, 0, 639, 479);
  gwindow(0.0f, 639.0f, 479.0f, 0.0f);
}

// Makes the inside of a part below its label the viewport, with local pixel
// coordinates (y downwards) from the frame's top-left corner.
void enter_box(const box& b) {
  constexpr int16_t LABEL_ROWS = 18;
  const int16_t width = int16_t(b.right - b.left);
  const int16_t height = int16_t(b.bottom - b.top);
  gviewport(int16_t(b.left + 1), int16_t(b.top + LABEL_ROWS), int16_t(b.right - 1),
            int16_t(b.bottom - 1));
  gwindow(1.0f, float(width - 1), float(height - 1), float(LABEL_ROWS));
}

// Frames a part, writes its label and enters it.
void open_box(const box& b) {
  whole_screen();
  gcolor(DARKGRAY);
  grect(b.left, b.top, b.right, b.bottom);
  gcolor(BLACK);
  gtextxy(b.left + 6, b.top + 13, b.label);
  enter_box(b);
}

void draw_lines() {
  open_box(LINES);
  // A fan of thin lines in all colours.
  for (int16_t i = 0; i < 15; ++i) {
    gcolor(int16_t(i + 1 == LIGHTGRAY ? BLACK : i + 1));
    gmove(10, 130);
    gdraw(float(10 + 7 * i), 25);
  }
  // Thick lines.
  gthick(1);
  const int16_t thick_colors[] = {RED, BLUE, GREEN};
  for (int16_t i = 0; i < 3; ++i) {
    gcolor(thick_colors[i]);
    gmove(125, float(30 + 14 * i));
    gdraw(200, float(30 + 14 * i + 30));
  }
  gthick(0);
  // Patterned lines, thin and thick.
  const int16_t patterns[] = {int16_t(0x00FF), int16_t(0x0F0F), int16_t(0x3333), int16_t(0xF24F)};
  gcolor(BLACK);
  for (int16_t i = 0; i < 4; ++i) {
    glinestyle(patterns[i]);
    gthick(int16_t(i >= 2));
    gmove(125, float(95 + 9 * i));
    gdraw(200, float(95 + 9 * i));
  }
  glinestyle(-1);
  gthick(0);
  // XOR lines over a bar: drawn across colour, and one drawn twice vanishes.
  gfillcolor(BLUE);
  gbar(215, 30, 290, 125);
  gxor(1);
  gcolor(YELLOW);
  for (int16_t i = 0; i < 6; ++i) {
    gmove(208, float(35 + 16 * i));
    gdraw(298, float(45 + 16 * i));
  }
  gmove(208, 120);
  gdraw(298, 30);
  gmove(208, 120);
  gdraw(298, 30);
  gxor(0);
}

float damped_wave(float x) { return float(std::sin(x) * std::exp(-x / 9.0)); }

void draw_shading() {
  open_box(SHADING);
  // A curve shaded down to its axis, in a window whose y grows upwards.
  gviewport(SHADING.left + 4, SHADING.top + 22, SHADING.left + 190, SHADING.bottom - 6);
  const float pi = 3.14159265f;
  gwindow(0.0f, 4.0f * pi, -1.1f, 1.1f);
  gcolor(DARKGRAY);
  gmove(0, 0);
  gdraw(4.0f * pi, 0);
  gfillcolor(LIGHTBLUE);
  gcolor(BLUE);
  gshadey(0.0f);
  gmove(0, 0);
  for (int i = 1; i <= 80; ++i) {
    const float x = 4.0f * pi * float(i) / 80.0f;
    gdraw(x, damped_wave(x));
  }
  gshadeoff();

  // A fan to a point around a star, and a band shaded to a vertical line.
  enter_box(SHADING);
  gfillcolor(YELLOW);
  gcolor(RED);
  gshadepoint(245, 66);
  gmove(245, 28);
  for (int i = 1; i <= 10; ++i) {
    const double a = M_PI / 2 + i * M_PI / 5;
    const double r = (i % 2) ? 15.0 : 38.0;
    gdraw(float(245 + r * std::cos(a)), float(66 - r * std::sin(a)));
  }
  gfillcolor(LIGHTGREEN);
  gcolor(GREEN);
  gshadex(290);
  gmove(215, 108);
  gdraw(235, 116);
  gdraw(212, 124);
  gdraw(232, 132);
  gdraw(214, 140);
  gshadeoff();
}

void draw_bars() {
  open_box(BARS);
  const int16_t colors[] = {RED, GREEN, BLUE, YELLOW, MAGENTA};
  for (int16_t i = 0; i < 5; ++i) {
    gfillcolor(colors[i]);
    gbar(float(10 + 14 * i), float(120 - 18 * i), float(21 + 14 * i), 130);
  }
  gcolor(BLACK);
  gfillcolor(CYAN);
  gbar3d(95, 50, 135, 130, gdx(12), 1);
  gfillcolor(LIGHTRED);
  gbar3d(160, 80, 195, 130, gdx(8), 1);
  // A flood fill inside a diamond of diagonal lines: it must not leak through them.
  gfillcolor(WHITE);
  gcolor(BLUE);
  gmove(252, 75);
  gdraw(292, 103);
  gdraw(252, 131);
  gdraw(212, 103);
  gdraw(252, 75);
  gfloodfill(252, 103, BLUE);
  // The toolkit has no way back to a solid style: a full user pattern is one.
  gcolor(DARKGRAY);
  gfillpattern(HATCH);
  gfillcolor(BROWN);
  gbar3d(210, 25, 295, 65, 0.0f, 0);
  gfillpattern(FULL);
}

// The lesson's text panel: a white area, a light grey face outlined in dark
// grey, and four bevels flood-filled between diagonal outlines.
void draw_panel() {
  open_box(PANEL);
  const float l = 25, t = 25, r = 280, b = 132;
  const float ex = 3, ey = 3;
  const float li = l + ex, ti = t + ey, ri = r - ex, bi = b - ey;
  gfillcolor(WHITE);
  gbar(l, t, r, b);
  gcolor(DARKGRAY);
  gfillcolor(LIGHTGRAY);
  gbar3d(li, ti, ri, bi, 0.0f, 0);
  const float outlines[4][10] = {
      {l, t, li, ti, ri, ti, r, t, l, t},
      {l, t, li, ti, li, bi, l, b, l, t},
      {l, b, r, b, ri, bi, li, bi, l, b},
      {r, t, ri, ti, ri, bi, r, b, r, t},
  };
  for (const auto& o : outlines) {
    gmove(o[0], o[1]);
    for (int i = 2; i < 10; i += 2) gdraw(o[i], o[i + 1]);
  }
  gfillcolor(WHITE);
  gfloodfill(li, ti - 1, DARKGRAY);
  gfloodfill(li - 1, ti, DARKGRAY);
  gfillcolor(DARKGRAY);
  gfloodfill(ri + 1, bi, DARKGRAY);
  gfloodfill(ri, bi + 1, DARKGRAY);
  const char* const texts[] = {"Gr\x94ssenordnung des Spaltes", "Intensit\x84t hinter dem Spalt",
                               "Wellenl\x84nge des Lichts", "\x8E\x94\x81\xE1 \x84\x94\x81"};
  gcolor(BLACK);
  for (int i = 0; i < 4; ++i) gtextxy(li + 3 * ex, ti + float(i + 2) * 10, texts[i]);
}

void draw_arcs() {
  open_box(ARCS);
  // Wavelets as the lesson draws them, opening to the right.
  gcolor(BLUE);
  for (int i = 1; i <= 6; ++i) garc(20, 75, -45, 45, float(15 * i));
  gcolor(RED);
  gthick(1);
  for (int i = 1; i <= 3; ++i) garc(20, 75, -83, 83, float(30 * i - 8));
  gthick(0);
  gcolor(BLACK);
  garc(230, 75, 0, 360, 45);
  gthick(1);
  gcolor(MAGENTA);
  garc(230, 75, 90, 180, 35);
  gcolor(GREEN);
  garc(230, 75, -400, -300, 25);  // 320 to 60 degrees
  gthick(0);
}

void draw_text_and_image() {
  open_box(TEXT);
  gcolor(DARKGRAY);
  gmove(150, 25);
  gdraw(150, 75);
  gcolor(BLACK);
  const char* const justified[] = {"links", "mitte", "rechts"};
  for (int16_t h = 0; h < 3; ++h) {
    gtextjustify(h, 0);
    gtextxy(150, float(38 + 15 * h), justified[h]);
  }
  gtextjustify(0, 0);
  gcolor(BLUE);
  gtextxy(10, 95, "gtext ");
  gcolor(RED);
  gtext("geht ");
  gcolor(GREEN);
  gtext("weiter");

  // A piece of the arcs part, saved and put back here.
  whole_screen();
  const float x1 = ARCS.left + 180, y1 = ARCS.top + 25, x2 = ARCS.left + 280, y2 = ARCS.top + 125;
  std::vector<uint8_t> image(gimagesize(x1, y1, x2, y2));
  ggetimage(x1, y1, x2, y2, image.data());
  gputimage(TEXT.left + 200, TEXT.top + 40, image.data(), 0);
  gcolor(BLACK);
  gtextxy(TEXT.left + 200, TEXT.top + 36, "Bildkopie");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: primitives_picture OUTPUT.png\n", stderr);
    return 2;
  }
  pc::platform_use_headless_display();
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);

  whole_screen();
  gclear(LIGHTGRAY);
  gcolor(BLACK);
  gtextxy(8, 14, "TARVELIN 3.73: Grundelemente der Grafik");

  draw_lines();
  draw_shading();
  draw_bars();
  draw_panel();
  draw_arcs();
  draw_text_and_image();

  const bool written = pc::png_write_screen(argv[1], pc::adapter_screen());
  gend();
  if (!written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
