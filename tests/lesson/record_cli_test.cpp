// beugung-record as a user runs it: options checked before anything runs,
// the lesson's own statuses and texts, pictures at virtual times.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct run_result {
  int status;
  std::string out, err;
};

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class record_cli : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("record_cli_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string file(const std::string& name) const { return (dir / name).string(); }

  run_result run(const std::vector<std::string>& args) const {
    std::string cmd = std::string("'") + BEUGUNG_BINARY_DIR + "/beugung-record'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " >'" + file("stdout") + "' 2>'" + file("stderr") + "'";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "stdout"), slurp(dir / "stderr")};
  }
};

// A PNG read back as RGB, with whether the file holds a colour palette.
struct picture {
  bool ok, palette;
  uint32_t width, height;
  std::vector<uint8_t> rgb;
  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * width + size_t(x)) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

picture read_png(const std::string& path) {
  picture pic{false, false, 0, 0, {}};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pic;
  pic.palette = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  image.format = PNG_FORMAT_RGB;
  pic.width = image.width;
  pic.height = image.height;
  pic.rgb.resize(PNG_IMAGE_SIZE(image));
  pic.ok = png_image_finish_read(&image, nullptr, pic.rgb.data(), 0, nullptr) != 0;
  return pic;
}

constexpr uint32_t BLACK = 0x000000, LIGHT_GREY = 0xAAAAAA;

TEST_F(record_cli, bad_options_give_a_message_the_usage_and_status_64_and_write_nothing) {
  const std::string gif = file("out.gif"), png = file("out.png");
  const std::vector<std::vector<std::string>> cases = {
      {"--gif"},
      {"--frobnicate"},
      {"--png", "5000"},
      {"--png", "5000:"},
      {"--png", "x:" + png},
      {"--click", "100:640,0"},
      {"--click", "100:0,480"},
      {"--click", "100:5"},
      {"--click", "-3:5,5"},
      {"--key", "100:256"},
      {"--key", "100:"},
      {"--until", "abc"},
      {"--until", "99999999999"},
      {"--gif", gif, "--gif", gif},
      {"--gif", gif, "--png", "100:" + png, "--key", "5:300", "/a"},
      {"--program"},
      {"--program", "", "--gif", gif},
      {"--gif", gif, "--program", "Lesson", "/a"},
      {"--program", "lesson", "--program", "lesson", "--png", "100:" + png},
  };
  for (const auto& args : cases) {
    const run_result r = run(args);
    std::string shown;
    for (const std::string& a : args) shown += a + " ";
    EXPECT_EQ(r.status, 64) << shown;
    EXPECT_NE(r.err.find("beugung-record: "), std::string::npos) << shown;
    EXPECT_NE(r.err.find("usage: beugung-record [--gif FILE]"), std::string::npos) << shown;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_FALSE(fs::exists(gif)) << shown;
    EXPECT_FALSE(fs::exists(png)) << shown;
  }
}

TEST_F(record_cli, lesson_arguments_pass_through_with_the_lessons_own_status_and_text) {
  const std::string help = "\nParameters: /a : Automatic mode\n            /? : Help\n";
  struct status_case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  const status_case cases[] = {
      {{"--", "/h"}, 0, help},
      {{"/h"}, 0, help},
      {{"/x"}, 1, "\n?- Illegal parameter. Use /h to get help.\n"},
      {{"--", "/a", "/h"}, 2, "\n?- Wrong number of parameters. Use /h to get help.\n"},
      {{"--until", "1000"}, 3, ""},  // manual mode waits for ever
      {{"/a"}, 0, ""},               // the whole automatic lesson
      {{"--program", "lesson", "/h"}, 0, help},
      {{"--program", "lesson", "--", "/x"}, 1, "\n?- Illegal parameter. Use /h to get help.\n"},
  };
  for (const status_case& c : cases) {
    const run_result r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_EQ(r.out, c.out) << c.args.back();
  }
}

TEST_F(record_cli, an_unknown_program_is_named_with_the_known_ones_and_nothing_runs) {
  const run_result r = run({"--program", "explorers", "--gif", file("run.gif"), "/a"});
  EXPECT_EQ(r.status, 64);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "beugung-record: unknown program \"explorers\" (known: lesson, explorer)");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(file("run.gif")));
}

TEST_F(record_cli, a_png_shows_the_screen_at_its_virtual_time_as_a_palette_picture) {
  const run_result r = run({"--png", "5000:" + file("s1.png"), "--", "/a"});
  ASSERT_EQ(r.status, 0) << r.err;
  const picture pic = read_png(file("s1.png"));
  ASSERT_TRUE(pic.ok);
  EXPECT_TRUE(pic.palette);
  EXPECT_EQ(pic.width, 640u);
  EXPECT_EQ(pic.height, 480u);
  EXPECT_EQ(pic.at(50, 462), LIGHT_GREY);   // the EXIT button's face
  EXPECT_EQ(pic.at(120, 300), BLACK);       // the slit barrier's lower jaw
  EXPECT_EQ(pic.at(120, 240), LIGHT_GREY);  // the slit
}

TEST_F(record_cli, the_explorer_runs_from_the_table_with_its_light_in_the_picture) {
  // Esc at 1 s ends it with its own status; the picture at 0.5 s shows the
  // curve in the colour of 550 nm, which the PNG's palette carries.
  const run_result r =
      run({"--program", "explorer", "--png", "500:" + file("e.png"), "--key", "1000:27"});
  ASSERT_EQ(r.status, 0) << r.err;
  const picture pic = read_png(file("e.png"));
  ASSERT_TRUE(pic.ok);
  EXPECT_TRUE(pic.palette);
  EXPECT_EQ(pic.at(320, 48), 0x2CFF00u);  // the top of the exact curve's peak
  EXPECT_EQ(pic.at(320, 49), 0xFFFFFFu);  // the sum of the sources on it
  EXPECT_EQ(pic.at(2, 2), LIGHT_GREY);    // the background
}

TEST_F(record_cli, a_click_on_weiter_goes_on_to_the_next_scene) {
  // Column 165, row 300: right of the barrier in scene 1, inside the lower
  // jaw of the magnified slit in scene 2.
  const run_result r = run({"--png", "900:" + file("before.png"), "--click", "1000:395,290",
                            "--png", "3000:" + file("after.png"), "--until", "4000"});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(read_png(file("before.png")).at(165, 300), LIGHT_GREY);
  EXPECT_EQ(read_png(file("after.png")).at(165, 300), BLACK);
}

TEST_F(record_cli, the_gif_is_finished_on_every_way_out) {
  const std::vector<std::vector<std::string>> cases = {
      {"/a"},                     // the lesson's normal end
      {"--until", "3000"},        // ended by --until through the exit handlers
      {"--click", "500:50,462"},  // EXIT during a scene
  };
  for (const auto& args : cases) {
    std::vector<std::string> all = {"--gif", file("run.gif")};
    all.insert(all.end(), args.begin(), args.end());
    const run_result r = run(all);
    EXPECT_NE(r.status, 64) << r.err;
    const std::string gif = slurp(file("run.gif"));
    ASSERT_GT(gif.size(), 13u) << args.back();
    EXPECT_EQ(gif.substr(0, 6), "GIF89a") << args.back();
    EXPECT_EQ(uint8_t(gif[6]) | uint8_t(gif[7]) << 8, 640) << args.back();
    EXPECT_EQ(uint8_t(gif[8]) | uint8_t(gif[9]) << 8, 480) << args.back();
    EXPECT_EQ(gif.back(), '\x3B') << args.back();  // the trailer: the file was closed
  }
}

// Screenshots are observers: taking one at every millisecond of a second of
// manual mode, where the panel polls the keyboard, changes nothing the GIF sees.
TEST_F(record_cli, pngs_at_every_millisecond_leave_the_gif_byte_identical) {
  const std::vector<std::string> common = {"--click", "11000:395,290", "--until", "13000"};
  std::vector<std::string> plain = {"--gif", file("plain.gif")};
  plain.insert(plain.end(), common.begin(), common.end());
  ASSERT_EQ(run(plain).status, 3);
  std::vector<std::string> observed = {"--gif", file("observed.gif")};
  for (int ms = 1000; ms < 2000; ++ms)
    observed.insert(observed.end(), {"--png", std::to_string(ms) + ":" + file("shot.png")});
  observed.insert(observed.end(), common.begin(), common.end());
  ASSERT_EQ(run(observed).status, 3);
  const std::string a = slurp(file("plain.gif")), b = slurp(file("observed.gif"));
  ASSERT_GT(a.size(), 1000u);
  if (a != b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    FAIL() << "the GIFs differ from byte " << i << " (sizes " << a.size() << ", " << b.size()
           << ")";
  }
}

TEST_F(record_cli, an_output_that_cannot_be_written_gives_status_74) {
  const std::string nowhere = file("no/such/dir/x");
  struct io_case {
    std::vector<std::string> args;
    std::string path;
  };
  const io_case cases[] = {
      {{"--gif", nowhere + ".gif", "/a"}, nowhere + ".gif"},           // before the lesson starts
      {{"--png", "100:" + nowhere + ".png", "/a"}, nowhere + ".png"},  // during the lesson
      {{"--gif", "/dev/full", "/a"}, "/dev/full"},                     // in the last exit handler
  };
  for (const io_case& c : cases) {
    const run_result r = run(c.args);
    EXPECT_EQ(r.status, 74) << c.path;
    EXPECT_NE(r.err.find("beugung-record: cannot write " + c.path + ": "), std::string::npos)
        << r.err;
  }
}

}  // namespace
