// SPDX-License-Identifier: GPL-2.0-or-later
// explorer_main from the command line to its end, each run in a child
// process since the program may end through exit.
#include <gmock/gmock.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include <tarvelin/runtime.h>
#include <tarvelin/time_source.h>
#include "explorer_stage.h"

namespace {

using ::testing::ExitedWithCode;

// Nanoseconds in a millisecond: the headless events are timed in nanoseconds, and the clock is
// divided by this to print milliseconds.
constexpr uint64_t MS = 1000000;
constexpr char RETURNED[] = "explorer_main returned";

// Runs as an exit function and writes to the error stream, which EXPECT_EXIT matches, so each
// pattern can tell whether graphics mode was already over by then.
void report_graphics() {
  std::fprintf(stderr, "%s\n", pc::adapter_graphics_on() ? "graphics on" : "graphics ended");
}

enum class ending { esc, exit_click, window_close };

// Queues the ending before explorer_main starts, since nothing outside the program can act once it
// runs. It ends the child process on every path, as EXPECT_EXIT needs.
[[noreturn]] void run(int argc, const char* const* argv, ending how) {
  reset_everything();
  const screen_box x = control_box(CONTROL_EXIT);
  switch (how) {
    case ending::esc:
      pc::headless_at_key(500 * MS, 27);
      break;
    case ending::exit_click:
      // Press and release are 30 ms apart. The expected return at 53x ms, not 50x, shows that EXIT
      // acts on the release.
      pc::headless_at_mouse(500 * MS, int16_t((x.x0 + x.x1) / 2), int16_t((x.y0 + x.y1) / 2), 1);
      pc::headless_at_mouse(530 * MS, int16_t((x.x0 + x.x1) / 2), int16_t((x.y0 + x.y1) / 2), 0);
      break;
    case ending::window_close:
      pc::headless_at(
          500 * MS, [](void*) { pc::headless_post_quit(); }, nullptr);
      break;
  }
  // A run that does not end must not hang the test.
  pc::headless_at(
      60000 * MS, [](void*) { std::_Exit(70); }, nullptr);
  // Registered before explorer_main, so the report also comes when the program exits without
  // returning.
  pc::rt_atexit(report_graphics);
  const int status = explorer_main(argc, argv);
  // Printed only if explorer_main returns; a pattern anchored at both ends without this line
  // proves that it did not.
  std::fprintf(stderr, "%s at %llu ms\n", RETURNED,
               static_cast<unsigned long long>(pc::time_now_ns() / MS));
  pc::rt_exit(status);
}

TEST(explorer_program, esc_and_exit_end_with_status_0_through_the_normal_end) {
  const char* argv[] = {"beugung-explorer", nullptr};
  EXPECT_EXIT(run(1, argv, ending::esc), ExitedWithCode(0),
              "explorer_main returned at 50[0-9] ms\ngraphics ended");
  EXPECT_EXIT(run(1, argv, ending::exit_click), ExitedWithCode(0),
              "explorer_main returned at 53[0-9] ms\ngraphics ended");
}

TEST(explorer_program, closing_the_window_ends_with_status_0) {
  const char* argv[] = {"beugung-explorer", nullptr};
  // Unlike Esc and EXIT, closing the window ends the process from inside explorer_main, with
  // graphics still on when the exit function runs.
  EXPECT_EXIT(run(1, argv, ending::window_close), ExitedWithCode(0), "^graphics on\n$");
}

TEST(explorer_program, the_command_line_takes_the_help_and_setting_words) {
  struct row {
    int argc;
    const char* argv[4];
    int status;
    const char* out;
  };
  // Esc at 500 ms is queued for each row, but only the row with valid settings needs it. The two
  // refused rows are anchored from the message to "graphics ended", so a return from explorer_main
  // would fail them.
  const row table[] = {
      {2,
       {"beugung-explorer", "/h", nullptr},
       0,
       "Beugung \xE2\x80\x93 Experimentierfeld: Beugung an Spalt, Doppelspalt und Gitter.\n"},
      {3, {"beugung-explorer", "b=3", "/h", nullptr}, 0, "  lambda=380..750 Wellenl"},
      {3, {"beugung-explorer", "anordnung=gitter", "K=7", nullptr}, 0, "explorer_main returned"},
      {2,
       {"beugung-explorer", "/a", nullptr},
       1,
       "^beugung-explorer: \"/a\" ist keine Einstellung. Einstellungen sind NAME=WERT; /h nennt "
       "sie.\ngraphics ended\n$"},
      {3,
       {"beugung-explorer", "b=2", "lambda=800", nullptr},
       1,
       "^beugung-explorer: \"lambda=800\": lambda ist Wellenl\xC3\xA4nge in nm, ganz, von 380 bis "
       "750, oder weiss.\ngraphics ended\n$"},
  };
  for (const row& r : table) {
    SCOPED_TRACE(r.argv[1]);
    EXPECT_EXIT(
        {
          // The messages go to standard output; the check reads the error stream.
          dup2(2, 1);
          run(r.argc, r.argv, ending::esc);
        },
        ExitedWithCode(r.status), r.out);
  }
}

}  // namespace
