// SPDX-License-Identifier: GPL-2.0-or-later
// The command line of the built program: exact console bytes and exit
// statuses, with graphics never started.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/test_support.h"

extern char** environ;

namespace {

struct program_result {
  std::string out;
  int status;  // exit status, or -1 if the program did not exit normally
};

// Runs the beugung program with the given arguments; its standard output is
// captured, its standard input is empty.
program_result run_beugung(const std::vector<std::string>& args) {
  const std::string path = std::string(BEUGUNG_BINARY_DIR) + "/beugung";
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {"pipe failed", -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (spawned != 0) {
    close(pipe_fds[0]);
    return {"cannot start " + path, -1};
  }
  program_result result{{}, -1};
  char chunk[256];
  for (ssize_t n; (n = read(pipe_fds[0], chunk, sizeof chunk)) > 0;) result.out.append(chunk, n);
  close(pipe_fds[0]);
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  return result;
}

constexpr char WRONG_NUMBER[] = "\n?- Wrong number of parameters. Use /h to get help.\n";
constexpr char ILLEGAL[] = "\n?- Illegal parameter. Use /h to get help.\n";
constexpr char HELP[] =
    "\nParameters: /a : Automatic mode\n"
    "            /? : Help\n";

struct command_line_case {
  std::vector<std::string> args;
  const char* out;
  int status;
};

const command_line_case CASES[] = {
    {{"/h"}, HELP, 0},
    {{"/?"}, ILLEGAL, 1},
    {{"/H"}, ILLEGAL, 1},
    {{"/A"}, ILLEGAL, 1},
    {{"-a"}, ILLEGAL, 1},
    {{"/a "}, ILLEGAL, 1},
    {{""}, ILLEGAL, 1},
    {{"/a", "/h"}, WRONG_NUMBER, 2},
    {{"/h", "/h"}, WRONG_NUMBER, 2},
    {{"x", "y", "z"}, WRONG_NUMBER, 2},
};

TEST(command_line, messages_and_statuses) {
  for (const command_line_case& c : CASES) {
    std::string shown;
    for (const std::string& a : c.args) shown += "'" + a + "' ";
    SCOPED_TRACE("arguments " + shown);
    const program_result r = run_beugung(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
  }
}

}  // namespace
