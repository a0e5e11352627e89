// SPDX-License-Identifier: GPL-2.0-or-later
// The exit path taken over by a host that runs a program many times in one
// process: handlers registered meanwhile run once, last first, then the hook
// gets the status; nothing reaches the C library's list.
#include <gtest/gtest.h>

#include <string>

#include <tarvelin/runtime.h>

namespace {

std::string ran;
struct ended {
  int status;
};

void first() { ran += "1"; }
void second() { ran += "2"; }
void exits_again() {
  ran += "x";
  pc::rt_exit(7);
}
[[noreturn]] void hook(int status) { throw ended{status}; }

int run(void (*program)()) {
  ran.clear();
  pc::rt_intercept_exit(hook);
  int status = -1;
  try {
    program();
    pc::rt_exit(0);
  } catch (const ended& e) {
    status = e.status;
  }
  pc::rt_intercept_exit(nullptr);
  return status;
}

TEST(exit_intercept, handlers_run_last_first_once_and_the_hook_gets_the_status) {
  EXPECT_EQ(run([] {
              pc::rt_atexit(first);
              pc::rt_atexit(second);
              pc::rt_exit(255);
            }),
            255);
  EXPECT_EQ(ran, "21");
  EXPECT_EQ(run([] {}), 0);
  EXPECT_EQ(ran, "") << "handlers of the run before are gone";
}

TEST(exit_intercept, a_handler_that_exits_again_lets_the_rest_run_and_ends_with_its_status) {
  EXPECT_EQ(run([] {
              pc::rt_atexit(first);
              pc::rt_atexit(exits_again);
              pc::rt_atexit(second);
              pc::rt_exit(3);
            }),
            7);
  EXPECT_EQ(ran, "2x1");
}

}  // namespace
