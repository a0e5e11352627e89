// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder's GIF read back by giflib's decoder: every moment shows the
// screen of that moment, whatever the pictures hold and however long they
// stand.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/picture_writers.h>
#include "support/picture_files.h"

namespace {

constexpr uint64_t MS = 1000000;
constexpr pc::display_rect WHOLE = {0, 0, 639, 479};

std::string gif_path(const char* name) {
  return std::string(BEUGUNG_BINARY_DIR) + "/gif_writer_test_" + name + ".gif";
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t rgb_of(uint8_t color) { return pc::adapter_palette_rgb[color & 15]; }

::testing::AssertionResult shows(const std::vector<gif_moment>& gif, uint32_t t_cs,
                                 const std::vector<uint8_t>& screen) {
  const screen_rgb* at = gif_at(gif, t_cs);
  if (at == nullptr) return ::testing::AssertionFailure() << "nothing shown at " << t_cs << " cs";
  for (size_t i = 0; i < screen.size(); ++i)
    if ((*at)[i] != rgb_of(screen[i]))
      return ::testing::AssertionFailure()
             << "at " << t_cs << " cs pixel " << i % 640 << "," << i / 640 << " shows " << std::hex
             << (*at)[i] << " instead of " << rgb_of(screen[i]);
  return ::testing::AssertionSuccess();
}

// Screens of noise, of long runs and of both, one after the other: the codes
// grow to twelve bits and the table starts over many times within a frame.
TEST(gif_writer, decodes_to_every_screen_it_was_given) {
  std::mt19937 rng(11);
  std::vector<std::vector<uint8_t>> screens;
  std::vector<uint8_t> screen(640 * 480, 0);
  for (int k = 0; k < 6; ++k) {
    for (size_t i = 0; i < screen.size(); ++i) {
      switch (k % 3) {
        case 0:  // noise in a band, the rest as it was
          if (i / 640 % 97 < 30) screen[i] = uint8_t(rng() % 16);
          break;
        case 1:  // runs of every length
          if (rng() % 50 == 0) screen[i] = uint8_t(rng() % 16);
          break;
        default:  // a few pixels here and there
          if (rng() % 997 == 0) screen[i] = uint8_t(rng() % 16);
      }
    }
    screens.push_back(screen);
  }
  const std::string path = gif_path("screens");
  const std::vector<uint8_t> black(640 * 480, 0);
  ASSERT_TRUE(pc::gif_begin(path.c_str(), black.data(), 0)) << pc::gif_error();
  for (size_t k = 0; k < screens.size(); ++k)
    pc::gif_frame(screens[k].data(), &WHOLE, 1, (k + 1) * 100 * MS);
  ASSERT_TRUE(pc::gif_end((screens.size() + 1) * 100 * MS)) << pc::gif_error();

  std::string error;
  const std::vector<gif_moment> gif = read_gif_moments(path, &error);
  ASSERT_EQ(gif.size(), screens.size() + 1) << error;
  EXPECT_TRUE(shows(gif, 0, black));
  for (size_t k = 0; k < screens.size(); ++k)
    EXPECT_TRUE(shows(gif, uint32_t(k + 1) * 10, screens[k]));
}

// Fronts moving across a band in cycles, presented as the columns they
// touch, as the lesson's first scene does: every frame after the first cycle
// repeats an earlier one pixel for pixel. Some presents also change a pixel
// and change it back before the frame is due. Written twice, the GIF is the
// same byte for byte.
TEST(gif_writer, cycles_and_changes_undone_show_every_screen) {
  constexpr int PERIOD = 6, TOP = 100, BOTTOM = 300;
  auto draw_fronts = [](std::vector<uint8_t>& screen, int phase, uint8_t color) {
    for (int x = 200 + phase * 3; x < 440; x += PERIOD * 3)
      for (int y = TOP; y <= BOTTOM; ++y) screen[size_t(y * 640 + x)] = color;
  };
  auto write = [&](const std::string& path, std::vector<std::vector<uint8_t>>* screens) {
    std::vector<uint8_t> screen(640 * 480, 7);
    EXPECT_TRUE(pc::gif_begin(path.c_str(), screen.data(), 0)) << pc::gif_error();
    uint64_t t_ms = 0;
    for (int step = 0; step < 4 * PERIOD; ++step) {
      const int phase = step % PERIOD;
      draw_fronts(screen, (phase + PERIOD - 1) % PERIOD, 7);
      draw_fronts(screen, phase, 15);
      std::vector<pc::display_rect> columns;
      for (int x = 200; x < 440; ++x)
        if (x % 3 == 2) columns.push_back({int16_t(x - 2), TOP, int16_t(x), BOTTOM});
      t_ms += 60;
      pc::gif_frame(screen.data(), columns.data(), int(columns.size()), t_ms * MS);
      if (step % 4 == 1) {  // a mark shown for 5 ms only, inside the frame
        const pc::display_rect dot = {20, 20, 20, 20};
        screen[20 * 640 + 20] = 4;
        pc::gif_frame(screen.data(), &dot, 1, (t_ms + 5) * MS);
        screen[20 * 640 + 20] = 7;
        pc::gif_frame(screen.data(), &dot, 1, (t_ms + 10) * MS);
      }
      if (screens != nullptr) screens->push_back(screen);
    }
    EXPECT_TRUE(pc::gif_end((t_ms + 60) * MS)) << pc::gif_error();
  };
  std::vector<std::vector<uint8_t>> screens;
  const std::string path = gif_path("cycles");
  write(path, &screens);
  std::string error;
  const std::vector<gif_moment> gif = read_gif_moments(path, &error);
  ASSERT_EQ(gif.size(), screens.size() + 1) << error;
  for (size_t k = 0; k < screens.size(); ++k)
    EXPECT_TRUE(shows(gif, uint32_t(k + 1) * 6, screens[k])) << "step " << k;
  const std::string again = gif_path("cycles_again");
  write(again, nullptr);
  EXPECT_EQ(read_file(path), read_file(again));
}

struct timing_case {
  const char* name;
  std::vector<uint64_t> change_ms;  // presents that change a pixel
  uint64_t end_ms;
  std::vector<uint32_t> delays_cs;  // what the GIF says
};

TEST(gif_writer, each_picture_stands_as_long_as_the_screen_did) {
  const timing_case cases[] = {
      {"first picture at 0, then each change", {60, 160, 1000}, 1500, {6, 10, 84, 50}},
      {"changes closer than 2 cs are one frame", {60, 65, 70, 200}, 300, {6, 14, 10}},
      {"the last picture stands at least 2 cs", {100}, 100, {10, 2}},
      {"11 minutes and more in frames of at most 65535 cs", {100}, 700010, {10, 65535, 4456}},
  };
  for (const timing_case& c : cases) {
    const std::string path = gif_path("timing");
    std::vector<uint8_t> screen(640 * 480, 0);
    ASSERT_TRUE(pc::gif_begin(path.c_str(), screen.data(), 0)) << pc::gif_error();
    std::vector<std::vector<uint8_t>> pictures = {screen};
    for (size_t k = 0; k < c.change_ms.size(); ++k) {
      screen[k * 700 + 5] = uint8_t(k + 1);
      const pc::display_rect r = {0, 0, 639, 479};
      pc::gif_frame(screen.data(), &r, 1, c.change_ms[k] * MS);
      // A present that changed nothing the GIF shows adds no frame.
      pc::gif_frame(screen.data(), &r, 1, c.change_ms[k] * MS + 5 * MS);
      pictures.push_back(screen);
    }
    ASSERT_TRUE(pc::gif_end(c.end_ms * MS)) << pc::gif_error();
    std::string error;
    const std::vector<gif_moment> gif = read_gif_moments(path, &error);
    std::vector<uint32_t> delays;
    for (const gif_moment& m : gif) delays.push_back(m.delay_cs);
    EXPECT_EQ(delays, c.delays_cs) << c.name << error;
    // Whatever frames carry the time, the last picture is the last screen.
    ASSERT_FALSE(gif.empty()) << c.name << ": " << error;
    EXPECT_TRUE(shows(gif, gif.back().start_cs, pictures.back())) << c.name;
  }
}

}  // namespace
