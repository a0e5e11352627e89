// SPDX-License-Identifier: GPL-2.0-or-later
// Termination requests: SIGTERM and a hangup (SIGHUP) end a program the same
// way, at a safe point through the exit handlers, with the status asked for.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include <tarvelin/interrupts.h>
#include <tarvelin/runtime.h>

namespace {

struct signal_case {
  int signal;
  const char* name;
};
const signal_case REQUESTS[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

void say(const char* text) {
  while (*text != '\0') pc::bios_teletype(uint8_t(*text++), 15);
}

// A hangup is one more way of asking, with the same rules: a signal ignored
// at the start (nohup) stays ignored, and turned off, the default is back.
TEST(termination, either_signal_ends_a_window_program_as_closing_it_does) {
  for (const signal_case& c : REQUESTS) {
    EXPECT_EXIT(
        {
          pc::rt_terminate_as_quit(true);
          pc::rt_atexit([] { say("H"); });
          raise(c.signal);
          say("W");  // served at the safe point, not in the handler
          pc::safe_point();
          pc::rt_exit(9);
        },
        ::testing::ExitedWithCode(0), ::testing::Eq(std::string("WH")))
        << c.name;
    EXPECT_EXIT(
        {
          signal(c.signal, SIG_IGN);
          pc::rt_terminate_as_quit(true);
          raise(c.signal);
          pc::safe_point();
          pc::rt_terminate_as_quit(false);
          struct sigaction after {};
          sigaction(c.signal, nullptr, &after);
          pc::rt_exit(after.sa_handler == SIG_IGN ? 7 : 8);
        },
        ::testing::ExitedWithCode(7), ::testing::Eq(std::string()))
        << c.name << " ignored at the start";
    EXPECT_EXIT(
        {
          pc::rt_terminate_as_quit(true);
          pc::rt_terminate_as_quit(false);
          raise(c.signal);
          pc::rt_exit(9);
        },
        ::testing::KilledBySignal(c.signal), ::testing::Eq(std::string()))
        << c.name << " turned off again";
  }
}

// The recorder's way: its own status, for the whole run (a display closing
// does not undo it), and its exit handler learns which signal came.
TEST(termination, a_status_for_the_whole_run_names_the_signal_to_the_exit_handlers) {
  for (const signal_case& c : REQUESTS) {
    EXPECT_EXIT(
        {
          pc::rt_terminate_with_status(74);
          pc::rt_terminate_as_quit(false);
          pc::rt_atexit([] {
            const char* name = pc::rt_termination_request();
            say(name != nullptr ? name : "none");
          });
          if (pc::rt_termination_request() != nullptr) pc::rt_exit(8);
          raise(c.signal);
          if (!pc::rt_signal_pending()) pc::rt_exit(6);
          pc::safe_point();
          pc::rt_exit(9);
        },
        ::testing::ExitedWithCode(74), ::testing::Eq(std::string(c.name)))
        << c.name;
  }
}

}  // namespace
