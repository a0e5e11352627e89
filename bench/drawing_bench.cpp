// SPDX-License-Identifier: GPL-2.0-or-later
// What one animation step costs: the adapter's primitives and the toolkit's
// calls that the scenes and panels make ten times a second.
#include <benchmark/benchmark.h>

#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/graphics.h>
#include "lesson.h"

namespace {

// Times toolkit drawing calls on the headless display, each benchmark calling start() before its
// loop. Graphics are opened once and shared, with the world -5..200 by -30..30 on the top 440
// rows, so a benchmark that changes thickness, XOR mode or viewport sets it back at its end for
// the next one.
void start() {
  static bool started = false;
  if (started) return;
  started = true;
  pc::platform_use_headless_display();
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  gviewport(0, 0, 639, 439);
  gwindow(-5, 200, -30, 30);
  gclear(7);
}

void thick_line_across_the_screen(benchmark::State& state) {
  start();
  gthick(1);
  gcolor(15);
  for (auto _ : state) {
    gmove(-5, -30);
    gdraw(200, 30);
  }
  gthick(0);
}
BENCHMARK(thick_line_across_the_screen);

void interference_arc(benchmark::State& state) {
  start();
  gviewport(0, 0, 325, 439);
  gthick(1);
  gcolor(15);
  for (auto _ : state) garc(0, -2.5f, -83, 83, float(state.range(0)));
  gthick(0);
  gviewport(0, 0, 639, 439);
}
BENCHMARK(interference_arc)->Arg(3)->Arg(60)->Arg(123);

void xor_frame(benchmark::State& state) {
  start();
  gxor(1);
  gthick(1);
  // Under XOR a second frame over the first removes it, so every even iteration undoes the odd one
  // before it.
  for (auto _ : state) grect(-4, 29, 199, -29);
  gxor(0);
  gthick(0);
}
BENCHMARK(xor_frame);

void flood_fill_of_the_scene_viewport(benchmark::State& state) {
  start();
  int16_t color = 1;
  for (auto _ : state) {
    gfillcolor(color);
    // Runs through 1 to 14 and back to 1, so each fill differs from the last and never takes the
    // 15 passed to gfloodfill.
    color = int16_t(color % 14 + 1);
    gfloodfill(100, 0, 15);
  }
}
BENCHMARK(flood_fill_of_the_scene_viewport);

void save_and_restore_a_panel(benchmark::State& state) {
  start();
  // Sized from the same corners as the save, outside the loop so that the allocation is not timed.
  std::vector<uint8_t> buffer(gimagesize(110, -5, 198, -25));
  for (auto _ : state) {
    ggetimage(110, -5, 198, -25, buffer.data());
    gputimage(110, -5, buffer.data(), 0);
  }
}
BENCHMARK(save_and_restore_a_panel);

void panel_text_line(benchmark::State& state) {
  start();
  gcolor(0);
  for (auto _ : state) gtextxy(10, 20, "Monochromatisches Licht f\x84llt");
}
BENCHMARK(panel_text_line);

}  // namespace
