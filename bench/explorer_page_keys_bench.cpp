// SPDX-License-Identifier: GPL-2.0-or-later
// The explorer's page benchmark natively: the same grating (K = 50 slits of
// N = 200 sources), the same keys (PageUp and PageDown on b, between 4 and
// 5 um) and the same start as bench/browser_bench.js drives in the page, so
// that the page's key to pixels has the native cost of that very change
// beside it in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/graphics.h>
#include "explorer.h"

namespace {

constexpr uint8_t SCAN_PAGE_UP = 73, SCAN_PAGE_DOWN = 81;

void explorer_page_keys(benchmark::State& state) {
  pc::platform_use_headless_display();
  explorer_reset_state();
  const char* const words[] = {"anordnung=gitter", "K=50", "N=200", "g=20", "b=4"};
  std::string error;
  if (!apply_setting_words(5, words, &explorer.set, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  explorer_start();
  const explorer_settings first = explorer.set;
  bool up = true;
  for (auto _ : state) {
    explorer_key(0, up ? SCAN_PAGE_UP : SCAN_PAGE_DOWN);
    up = !up;
  }
  // A key that changed nothing would have measured no redraw.
  explorer_key(0, SCAN_PAGE_UP);
  if (explorer.set == first) state.SkipWithError("PageUp did not change b");
  gend();
}
BENCHMARK(explorer_page_keys)->Unit(benchmark::kMillisecond);

}  // namespace
