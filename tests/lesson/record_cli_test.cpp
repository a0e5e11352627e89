// SPDX-License-Identifier: GPL-2.0-or-later
// beugung-record as a user runs it: options checked before anything runs,
// the lesson's own statuses and texts, pictures at virtual times.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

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
    fs::create_directories(dir / "sub");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string file(const std::string& name) const { return (dir / name).string(); }

  // The recorder in a child shell that first runs setup (a ulimit, say), with
  // its standard output to out.
  run_result run(const std::vector<std::string>& args, const std::string& setup = "",
                 std::string out = "") const {
    if (out.empty()) out = file("stdout");
    std::string cmd =
        setup + (setup.empty() ? "" : "; ") + "exec '" + BEUGUNG_BINARY_DIR + "/beugung-record'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " >'" + out + "' 2>'" + file("stderr") + "'";
    const std::string shell = "bash -c \"" + cmd + "\"";
    const int raw = std::system(shell.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "stdout"), slurp(dir / "stderr")};
  }

  // The recorder started in the background, its standard streams to the
  // files "stdout" and "stderr" of the folder.
  pid_t start(const std::vector<std::string>& args) const {
    const std::string path = std::string(BEUGUNG_BINARY_DIR) + "/beugung-record";
    std::vector<char*> argv = {const_cast<char*>(path.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string out = file("stdout"), err = file("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  // Waits until a name in the folder begins with prefix; false after a
  // minute without one, or when the child ended first.
  bool appears(const std::string& prefix, pid_t child) const {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < give_up) {
      for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().compare(0, prefix.size(), prefix) == 0) return true;
      }
      if (waitpid(child, nullptr, WNOHANG) != 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Files in the folder other than the recorder's standard streams: partial
  // or temporary files would show here.
  std::vector<std::string> files_left() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name != "stdout" && name != "stderr" && !entry.is_directory()) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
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
      {},  // nothing at all: the usage, not a run for nothing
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
      {"--gif", gif, "--png", "5000:" + gif, "/a"},  // two outputs into one file
      {"--png", "100:" + png, "--png", "200:" + png, "/a"},
      {"--png", "100:" + png, "--png", "200:" + file("sub/../out.png"), "/a"},
      {"--gif", png, "--png", "100:" + file("./out.png"), "/a"},
      {"--png", "5000:" + png, "--until", "4000"},  // after the end of the run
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
  EXPECT_EQ(pic.at(320, 56), 0x2CFF00u);  // the top of the exact curve's peak
  EXPECT_EQ(pic.at(320, 57), 0xFFFFFFu);  // the sum of the sources on it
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
    observed.insert(observed.end(), {"--png", std::to_string(ms) + ":" +
                                                  file("shot" + std::to_string(ms) + ".png")});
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

using names = std::vector<std::string>;

// Each case: what is named, what happens to it, which message says so, and
// what is left in the folder afterwards (nothing partial, nothing temporary).
TEST_F(record_cli, an_output_that_cannot_be_written_gives_status_74_and_leaves_nothing_of_it) {
  const std::string nowhere = file("no/such/dir/x");
  struct io_case {
    const char* what;
    std::vector<std::string> args;
    std::string setup;  // for the child shell
    std::string message;
    names left;
  };
  const io_case cases[] = {
      {"missing folder, GIF",
       {"--gif", nowhere + ".gif", "/a"},
       "",
       "beugung-record: cannot write " + nowhere + ".gif: No such file or directory\n",
       {}},
      {"missing folder, PNG",
       {"--png", "100:" + nowhere + ".png", "/a"},
       "",
       "beugung-record: cannot write " + nowhere + ".png: No such file or directory\n",
       {}},
      {"full disk, GIF",
       {"--gif", "/dev/full", "/a"},
       "",
       "beugung-record: cannot write /dev/full: cannot write a frame: No space left on device\n",
       {}},
      {"full disk, PNG",
       {"--png", "1000:/dev/full", "/a"},
       "",
       "beugung-record: cannot write /dev/full: No space left on device\n",
       {}},
      // 20 blocks of 512 bytes: the pictures fit, the lesson's GIF does not.
      {"size limit, GIF",
       {"--gif", file("run.gif"), "--png", "1000:" + file("a.png"), "/a"},
       "ulimit -f 20",
       "beugung-record: cannot write " + file("run.gif") + ": ",
       {"a.png"}},
      // One block: no picture fits; the run stops at the first, so neither
      // the second picture nor the GIF of the cut-short run is written.
      {"size limit, PNG",
       {"--gif", file("run.gif"), "--png", "1000:" + file("a.png"), "--png",
        "2000:" + file("b.png"), "/a"},
       "ulimit -f 1",
       "beugung-record: cannot write " + file("a.png") +
           ": File too large\nbeugung-record: the run was stopped there; not written: " +
           file("run.gif") + ", " + file("b.png") + "\n",
       {}},
  };
  for (const io_case& c : cases) {
    const run_result r = run(c.args, c.setup);
    EXPECT_EQ(r.status, 74) << c.what;
    EXPECT_EQ(r.err.substr(0, c.message.size()), c.message) << c.what;
    EXPECT_EQ(r.err.find("the run ended"), std::string::npos) << c.what;
    EXPECT_EQ(files_left(), c.left) << c.what;
    for (const std::string& name : files_left()) {
      const picture pic = read_png(file(name));
      EXPECT_TRUE(pic.ok && pic.width == 640) << c.what << ": " << name << " is whole";
      fs::remove(file(name));
    }
  }
}

TEST_F(record_cli, a_failed_write_keeps_the_file_of_an_earlier_run_as_it_was) {
  std::ofstream(file("run.gif")) << "earlier";
  const run_result r = run({"--gif", file("run.gif"), "/a"}, "ulimit -f 20");
  EXPECT_EQ(r.status, 74);
  EXPECT_EQ(slurp(file("run.gif")), "earlier");
  EXPECT_EQ(files_left(), names{"run.gif"});
}

// Stopped from outside while it writes a long GIF (the manual mode waits for
// ever), the recorder leaves no temporary file, the file of an earlier run as
// it was, and what it had finished.
TEST_F(record_cli, a_termination_request_drops_what_is_unfinished_and_says_so) {
  const std::string gif = file("run.gif"), early = file("early.png"), late = file("late.png");
  struct stop_case {
    int signal;
    std::vector<std::string> pngs;
    std::string under_way;  // the name whose appearance shows the run under way
    std::string message;
    names left;
  };
  const stop_case cases[] = {
      {SIGTERM,
       {},
       ".run.gif.",
       "beugung-record: stopped by SIGTERM; not written: " + gif + "\n",
       {"run.gif"}},
      {SIGHUP,
       {},
       ".run.gif.",
       "beugung-record: stopped by SIGHUP; not written: " + gif + "\n",
       {"run.gif"}},
      // A picture is renamed into place whole: once it is there, it stays.
      {SIGTERM,
       {"--png", "100:" + early, "--png", "4000000000:" + late},
       "early.png",
       "beugung-record: stopped by SIGTERM; not written: " + gif + ", " + late + "\n",
       {"early.png", "run.gif"}},
  };
  for (const stop_case& c : cases) {
    const std::string name = strsignal(c.signal);
    std::ofstream(gif) << "earlier";
    std::vector<std::string> args = {"--gif", gif, "--until", "4000000000"};
    args.insert(args.end(), c.pngs.begin(), c.pngs.end());
    const pid_t pid = start(args);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(appears(c.under_way, pid)) << name;
    ASSERT_EQ(kill(pid, c.signal), 0);
    int raw = 0;
    ASSERT_EQ(waitpid(pid, &raw, 0), pid);
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 74) << name;
    EXPECT_EQ(slurp(dir / "stderr"), c.message) << name;
    EXPECT_EQ(slurp(gif), "earlier") << name;
    EXPECT_EQ(files_left(), c.left) << name;
    if (fs::exists(early)) {
      EXPECT_TRUE(read_png(early).ok) << name;
      fs::remove(early);
    }
  }
}

TEST_F(record_cli, a_pipe_whose_reader_has_gone_is_a_failed_write) {
  const std::string cmd = std::string("'") + BEUGUNG_BINARY_DIR +
                          "/beugung-record' --gif /dev/stdout -- /a 2>'" + file("stderr") +
                          "' | head -c 10 >/dev/null; exit \\${PIPESTATUS[0]}";
  const int raw = std::system(("bash -c \"" + cmd + "\"").c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 74);
  EXPECT_THAT(slurp(dir / "stderr"),
              ::testing::MatchesRegex("beugung-record: cannot write /dev/stdout: .*Broken pipe\n"));
}

TEST_F(record_cli, a_picture_the_run_ended_before_is_reported_with_status_65) {
  const run_result r = run({"--png", "5000:" + file("early.png"), "--png",
                            "90000:" + file("late.png"), "--gif", file("run.gif"), "/a"});
  EXPECT_EQ(r.status, 65);
  // The automatic lesson ends after its four scenes, at about 80 s.
  EXPECT_THAT(r.err, ::testing::MatchesRegex("beugung-record: the run ended at 8[0-9]{4} ms, "
                                             "before 90000 ms; .*late.png was not written\n"));
  EXPECT_EQ(files_left(), (names{"early.png", "run.gif"})) << "what was made is whole";
  EXPECT_TRUE(read_png(file("early.png")).ok);
}

TEST_F(record_cli, devices_and_pipes_are_written_directly) {
  const run_result r = run({"--gif", "/dev/stdout", "--png", "1000:/dev/null", "/a"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 6), "GIF89a");
  EXPECT_EQ(r.out.back(), '\x3B');
  ASSERT_EQ(mkfifo(file("pipe").c_str(), 0600), 0);
  const std::string cmd = std::string("'") + BEUGUNG_BINARY_DIR + "/beugung-record' --png 1000:'" +
                          file("pipe") + "' /a & cat '" + file("pipe") + "' >'" +
                          file("from_pipe.png") + "'; wait $!";
  const int raw = std::system(("bash -c \"" + cmd + "\"").c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0);
  EXPECT_TRUE(fs::is_fifo(file("pipe"))) << "never replaced";
  EXPECT_TRUE(read_png(file("from_pipe.png")).ok);
}

TEST_F(record_cli, help_names_every_option_on_a_line_of_its_own_and_version_the_toolkit) {
  const run_result help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option : {"--program NAME", "--gif FILE", "--png MS:FILE", "--click MS:X,Y",
                             "--key MS:CODE", "--until MS", "--help", "--version"}) {
    EXPECT_NE(help.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
  EXPECT_EQ(help.out.substr(0, 22), "usage: beugung-record ");
  const run_result version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_THAT(version.out,
              ::testing::MatchesRegex("beugung-record [0-9]+(\\.[0-9]+)+ \\(TARVELIN 3\\.73\\)\n"));
}

// The recorder's texts, and the programs' helps it passes through, alike.
TEST_F(record_cli, a_help_or_version_that_cannot_be_written_gives_status_74) {
  const std::vector<std::vector<std::string>> cases = {
      {"--help"}, {"--version"}, {"--", "/h"}, {"--program", "explorer", "/h"}};
  for (const auto& args : cases) {
    const run_result r = run(args, "", "/dev/full");
    EXPECT_EQ(r.status, 74) << args.back();
    EXPECT_EQ(r.err, "beugung-record: cannot write to standard output: No space left on device\n")
        << args.back();
  }
}

}  // namespace
