// SPDX-License-Identifier: GPL-2.0-or-later
// What the smooth fitting scale costs the window display: mixing the whole
// picture (a repaint after a resize or fullscreen switch) and one panel's
// changed rectangle, at 1.6x (1024 x 768) and fullscreen on 1920 x 1080.
#include <benchmark/benchmark.h>

#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/window_frame.h>

namespace {

// Screen pixels x0..x1, y0..y1 mixed in a fullscreen window of the
// benchmark's two arguments.
void mix(benchmark::State& state, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const pc::window_frame f =
      pc::window_frame_fit(int32_t(state.range(0)), int32_t(state.range(1)), true);
  pc::window_frame_axis columns, rows;
  pc::window_frame_axis_build(640, f.picture_w, &columns);
  pc::window_frame_axis_build(480, f.picture_h, &rows);
  std::vector<uint8_t> screen(640 * 480);
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = uint8_t((i * 7 + i / 640) % 16);
  std::vector<uint32_t> out(size_t(f.picture_w) * size_t(f.picture_h));
  int32_t c0, c1, r0, r1;
  pc::window_frame_cover_columns(f, x0, x1, &c0, &c1);
  pc::window_frame_cover_rows(f, y0, y1, &r0, &r1);
  c0 -= f.left, c1 -= f.left, r0 -= f.top, r1 -= f.top;
  for (auto _ : state) {
    pc::window_frame_mix_block(
        columns, rows, screen.data(), 0, 0, 640, pc::adapter_palette_rgb, c0, c1, r0, r1,
        out.data() + size_t(r0) * size_t(f.picture_w) + size_t(c0), f.picture_w);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(c1 - c0 + 1) * (r1 - r0 + 1));
}

void whole_picture(benchmark::State& state) { mix(state, 0, 0, 639, 479); }
BENCHMARK(whole_picture)->Args({1024, 768})->Args({1920, 1080});

// The text panel of scene 1 with its button, as one rectangle.
void panel_rectangle(benchmark::State& state) { mix(state, 175, 168, 435, 310); }
BENCHMARK(panel_rectangle)->Args({1024, 768})->Args({1920, 1080});

}  // namespace
