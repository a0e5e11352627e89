// SPDX-License-Identifier: GPL-2.0-or-later
// What a change of a setting costs the explorer at its most: a grating of
// K = 50 slits of N = 200 sources each, 10 000 sources summed in every
// column. Each iteration is one key that changes a value, and with it the
// whole redraw of plot, screen band, rows, readouts and phasors; it must fit
// in one frame at 60 Hz (the absolute target in the limits table).
#include <benchmark/benchmark.h>

#include <string>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/graphics.h>
#include "explorer.h"

namespace {

constexpr uint8_t SCAN_RIGHT = 77, SCAN_LEFT = 75;

// The explorer as explorer_main starts it, with the grating's words; false
// (and the benchmark skipped) if the words are refused.
bool start_grating(benchmark::State& state, const char* lambda) {
  pc::platform_use_headless_display();
  explorer_reset_state();
  const char* const words[] = {"anordnung=gitter", "K=50", "N=200", "g=20", "b=4", lambda};
  std::string error;
  if (!apply_setting_words(6, words, &explorer.set, &error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  explorer_start();
  return true;
}

// b up and down by its small step, the focus on b's row as at start.
void change_b(benchmark::State& state, const char* lambda) {
  if (!start_grating(state, lambda)) return;
  const explorer_settings first = explorer.set;
  bool up = true;
  for (auto _ : state) {
    explorer_key(up ? '+' : '-', 0);
    up = !up;
  }
  // A key that changed nothing would have measured no redraw.
  explorer_key('+', 0);
  if (explorer.set == first) state.SkipWithError("'+' did not change b");
  gend();
}

void explorer_change_b(benchmark::State& state) { change_b(state, "lambda=550"); }
BENCHMARK(explorer_change_b)->Unit(benchmark::kMillisecond);

void explorer_change_b_white(benchmark::State& state) { change_b(state, "lambda=weiss"); }
BENCHMARK(explorer_change_b_white)->Unit(benchmark::kMillisecond);

// The measuring angle one step right and left, wherever the focus is.
void explorer_change_theta(benchmark::State& state) {
  if (!start_grating(state, "lambda=550")) return;
  const explorer_settings first = explorer.set;
  bool right = true;
  for (auto _ : state) {
    explorer_key(0, right ? SCAN_RIGHT : SCAN_LEFT);
    right = !right;
  }
  explorer_key(0, SCAN_RIGHT);
  if (explorer.set == first) state.SkipWithError("the right arrow did not move the angle");
  gend();
}
BENCHMARK(explorer_change_theta)->Unit(benchmark::kMillisecond);

}  // namespace
