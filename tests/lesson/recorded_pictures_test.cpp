// SPDX-License-Identifier: GPL-2.0-or-later
// What the recorder writes of the automatic lesson: the pictures in docs/,
// byte for byte, and a GIF that keeps the lesson's time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/headless.h>
#include <tarvelin/picture_writers.h>
#include <tarvelin/runtime.h>
#include <tarvelin/time_source.h>
#include "lesson.h"
#include "support/picture_files.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class recorded_lesson : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("recorded_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string file(const std::string& name) const { return (dir / name).string(); }

  // The automatic lesson with the given outputs, in the given locale (the
  // tests' own, C, by default); the recorder's status.
  int record(const std::vector<std::string>& outputs, const char* locale = nullptr) const {
    std::string cmd = locale == nullptr ? "" : std::string("LC_ALL=") + locale + " ";
    cmd += std::string("'") + BEUGUNG_BINARY_DIR + "/beugung-record'";
    for (const std::string& a : outputs) cmd += " '" + a + "'";
    cmd += " -- /a >'" + file("stderr") + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
};

// The same call as tools/make_readme_media.sh.
TEST_F(recorded_lesson, gives_the_pictures_in_docs_byte_for_byte) {
  ASSERT_EQ(record({"--gif", file("lesson.gif"), "--png", "10000:" + file("scene1.png"), "--png",
                    "35000:" + file("scene2.png"), "--png", "56000:" + file("scene3.png"), "--png",
                    "77000:" + file("scene4.png")}),
            0)
      << slurp(file("stderr"));
  for (const char* name : {"scene1.png", "scene2.png", "scene3.png", "scene4.png", "lesson.gif"}) {
    const std::string made = slurp(file(name));
    const std::string kept = slurp(fs::path(BEUGUNG_SOURCE_DIR) / "docs" / name);
    ASSERT_FALSE(made.empty()) << name;
    EXPECT_TRUE(made == kept) << name << " differs from docs/" << name << " (" << made.size()
                              << " bytes made, " << kept.size() << " kept); the pictures in "
                              << "docs/ come from tools/make_readme_media.sh";
  }
  // And the English ones.
  ASSERT_EQ(record({"--png", "10000:" + file("en1.png"), "--png", "35000:" + file("en2.png"),
                    "--png", "56000:" + file("en3.png"), "--png", "77000:" + file("en4.png")},
                   "en_US.UTF-8"),
            0)
      << slurp(file("stderr"));
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "scene" + std::to_string(i) + ".png";
    const std::string made = slurp(file("en" + std::to_string(i) + ".png"));
    const std::string kept = slurp(fs::path(BEUGUNG_SOURCE_DIR) / "docs" / "en" / name);
    ASSERT_FALSE(made.empty()) << name;
    EXPECT_TRUE(made == kept) << "docs/en/" << name << " differs from what the recorder makes";
  }
}

// A viewer of the GIF sees at each moment what the screen showed then: the
// first frame is the screen at 0 ms, and every frame stands as long as the
// screen stood.
TEST_F(recorded_lesson, its_gif_shows_at_each_moment_the_screen_of_that_moment) {
  const unsigned moments_ms[] = {0, 10000, 30000, 50000, 75000};
  std::vector<std::string> outputs = {"--gif", file("lesson.gif")};
  for (unsigned ms : moments_ms) {
    outputs.push_back("--png");
    outputs.push_back(std::to_string(ms) + ":" + file(std::to_string(ms) + ".png"));
  }
  ASSERT_EQ(record(outputs), 0) << slurp(file("stderr"));
  std::string error;
  const std::vector<gif_moment> gif = read_gif_moments(file("lesson.gif"), &error);
  ASSERT_FALSE(gif.empty()) << error;
  for (unsigned ms : moments_ms) {
    const screen_rgb png = read_png_rgb(file(std::to_string(ms) + ".png"));
    ASSERT_EQ(png.size(), 640u * 480u) << ms;
    const screen_rgb* shown = gif_at(gif, ms / 10);
    ASSERT_NE(shown, nullptr) << ms;
    size_t wrong = 0;
    while (wrong < png.size() && (*shown)[wrong] == png[wrong]) ++wrong;
    EXPECT_EQ(wrong, png.size()) << "at " << ms << " ms the GIF shows " << std::hex
                                 << (wrong < png.size() ? (*shown)[wrong] : 0) << " at " << std::dec
                                 << wrong % 640 << "," << wrong / 640 << " where the screen had "
                                 << std::hex << (wrong < png.size() ? png[wrong] : 0);
  }
}

// The automatic lesson as the recorder runs it, in a child process: the GIF
// writer on every present, and a screenshot every `every_ms` from `first_ms`
// on (none for 0) that takes the whole screen at its moment.
void record_with_screenshots(const std::string& gif, uint32_t first_ms, uint32_t every_ms) {
  reset_everything();
  if (!pc::gif_begin(gif.c_str(), pc::adapter_screen(), 0)) std::_Exit(71);
  pc::headless_on_present([](const uint8_t* screen, const pc::display_rect* changed, int count,
                             uint64_t t_ns, void*) { pc::gif_frame(screen, changed, count, t_ns); },
                          nullptr);
  static std::vector<uint8_t> shot(size_t(pc::ADAPTER_SCREEN_WIDTH) * pc::ADAPTER_SCREEN_HEIGHT);
  static uint32_t shots = 0;
  for (uint32_t ms = first_ms; every_ms > 0 && ms < 81000; ms += every_ms) {
    pc::headless_at(
        uint64_t(ms) * 1000000,
        [](void*) {
          std::memcpy(shot.data(), pc::adapter_screen(), shot.size());
          ++shots;
        },
        nullptr);
  }
  pc::rt_atexit([] {
    if (!pc::gif_end(pc::time_now_ns())) std::_Exit(72);
    std::fprintf(stderr, "%u screenshots\n", shots);
  });
  const char* argv[] = {"beugung", "/a", nullptr};
  pc::rt_exit(lesson_main(2, argv));
}

// Screenshots wake every wait they fall into; the GIF is the same byte for
// byte however many are taken, and wherever they fall between the presents.
TEST_F(recorded_lesson, screenshots_leave_its_gif_as_it_is) {
  EXPECT_EXIT(record_with_screenshots(file("alone.gif"), 0, 0), ::testing::ExitedWithCode(0),
              "0 screenshots");
  const std::string alone = slurp(file("alone.gif"));
  ASSERT_GT(alone.size(), 100000u);
  struct observers {
    uint32_t first_ms, every_ms, count;
  };
  const observers cases[] = {{0, 10, 8038}, {5, 10, 8037}, {1, 7, 11482}, {3, 1, 80370}};
  for (const observers& c : cases) {
    const std::string name =
        "shots_" + std::to_string(c.first_ms) + "_" + std::to_string(c.every_ms) + ".gif";
    EXPECT_EXIT(record_with_screenshots(file(name), c.first_ms, c.every_ms),
                ::testing::ExitedWithCode(0), std::to_string(c.count) + " screenshots");
    EXPECT_TRUE(slurp(file(name)) == alone)
        << "a screenshot every " << c.every_ms << " ms from " << c.first_ms << " ms on";
  }
}

// The explorer's pictures in docs/ and docs/en/, as tools/make_explorer_media.sh
// takes them; the English title panel is not the German one.
TEST_F(recorded_lesson, gives_the_explorers_pictures_in_docs_in_both_languages) {
  const struct {
    const char* name;
    const char* words;
  } pictures[] = {
      {"explorer-n3.png", "b=3.3 lambda=550 theta=14 N=3"},
      {"explorer-n100.png", "b=3.3 lambda=550 theta=14 N=100"},
      {"explorer-grating-white.png",
       "anordnung=gitter K=20 g=4 b=1 lambda=weiss N=10 bereich=45 belichtung=lang theta=8 m=1"},
  };
  for (const char* locale : {"C", "en_US.UTF-8"}) {
    const bool english = std::strcmp(locale, "C") != 0;
    for (const auto& p : pictures) {
      SCOPED_TRACE(std::string(locale) + " " + p.name);
      const std::string made = file(std::string(english ? "en-" : "de-") + p.name);
      const std::string cmd = std::string("LC_ALL=") + locale + " '" + BEUGUNG_BINARY_DIR +
                              "/beugung-record' --program explorer --png 1500:'" + made +
                              "' --key 2000:27 -- " + p.words + " >'" + file("stderr") + "' 2>&1";
      ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(file("stderr"));
      const fs::path kept = fs::path(BEUGUNG_SOURCE_DIR) / "docs" / (english ? "en" : "") / p.name;
      EXPECT_TRUE(slurp(made) == slurp(kept))
          << kept << " differs from what the recorder makes; tools/make_explorer_media.sh makes it";
    }
  }
  // The title's letters, left of the keys: "Beugung - Experimentierfeld"
  // against "Diffraction - Explorer".
  const screen_rgb german = read_png_rgb(file("de-explorer-n3.png"));
  const screen_rgb english = read_png_rgb(file("en-explorer-n3.png"));
  ASSERT_EQ(german.size(), 640u * 480u);
  ASSERT_EQ(english.size(), 640u * 480u);
  int differ = 0;
  for (int y = 8; y <= 17; ++y)
    for (int x = 12; x < 240; ++x)
      differ += german[size_t(y * 640 + x)] != english[size_t(y * 640 + x)];
  EXPECT_GT(differ, 100);
}

}  // namespace
