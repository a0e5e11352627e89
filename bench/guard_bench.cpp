// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing guard with nothing to do: every toolkit drawing call pays for
// one open and close around its work, so with the buttons started, the
// pointer shown and nothing pending it must cost next to nothing, set beside
// an empty loop of the same iterations.
#include <benchmark/benchmark.h>

#include <tarvelin/adapter.h>
#include <tarvelin/buttons.h>
#include <tarvelin/graphics.h>
#include <tarvelin/headless.h>
#include <tarvelin/mouse.h>
#include "bench_limits.h"

namespace {

// As the explorer starts them: graphics, the mouse shown, buttons defined.
void start_toolkit() {
  static bool on = false;
  if (on) return;
  on = true;
  pc::platform_use_headless_display();
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  gviewport(0, 0, 639, 479);
  gwindow(0, 639, 479, 0);
  mouse_init();
  button_init(12, 1024, int16_t(button_bufsize(0, 300, 120, 479)));
  for (int16_t i = 0; i < 10; ++i)
    button_define(float(10 + 60 * i), 400, float(60 + 60 * i), 440, 7, 8, 1, 0, 0, 0, nullptr,
                  nullptr, 1, 6, nullptr);
}

void guard_empty(benchmark::State& state) {
  start_toolkit();
  for (auto _ : state) {
    _gguard_open();
    _gguard_close();
    benchmark::ClobberMemory();
  }
}

void empty_loop(benchmark::State& state) {
  for (auto _ : state) benchmark::ClobberMemory();
}

void paired(benchmark::internal::Benchmark* b) { b->Repetitions(7)->ReportAggregatesOnly(true); }

BENCHMARK(guard_empty)->Apply(paired);
BENCHMARK(empty_loop)->Apply(paired);

}  // namespace
