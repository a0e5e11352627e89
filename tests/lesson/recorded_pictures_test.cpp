// SPDX-License-Identifier: GPL-2.0-or-later
// What the recorder writes of the automatic lesson: the pictures in docs/,
// byte for byte, and a GIF that keeps the lesson's time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/picture_files.h"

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

  // The automatic lesson with the given outputs; the recorder's status.
  int record(const std::vector<std::string>& outputs) const {
    std::string cmd = std::string("'") + BEUGUNG_BINARY_DIR + "/beugung-record'";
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

}  // namespace
