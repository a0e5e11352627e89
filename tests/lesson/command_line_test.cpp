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
  std::string out, err;
  int status;  // exit status, or -1 if the program did not exit normally
};

std::string read_all(int fd) {
  std::string text;
  char chunk[256];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, size_t(n));
  close(fd);
  return text;
}

// Runs the beugung program with the given arguments; its standard output is
// captured (or goes to out_path), as is its error stream; its standard input
// is empty.
program_result run_beugung(const std::vector<std::string>& args, const char* out_path = nullptr) {
  const std::string path = std::string(BEUGUNG_BINARY_DIR) + "/beugung";
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int out_fds[2], err_fds[2];
  if (pipe(out_fds) != 0) return {"pipe failed", "", -1};
  if (pipe(err_fds) != 0) return {"pipe failed", "", -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out_path != nullptr) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path, O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out_fds[1], STDOUT_FILENO);
  }
  posix_spawn_file_actions_adddup2(&actions, err_fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out_fds[0]);
  posix_spawn_file_actions_addclose(&actions, err_fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out_fds[1]);
  close(err_fds[1]);
  if (spawned != 0) {
    close(out_fds[0]);
    close(err_fds[0]);
    return {"cannot start " + path, "", -1};
  }
  // The texts are short: each fits its pipe, so one can be read after the other.
  program_result result{read_all(out_fds[0]), read_all(err_fds[0]), -1};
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
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, c.status);
  }
}

// A help nobody could read is no success.
TEST(command_line, a_help_that_cannot_be_written_fails_with_status_74_and_says_why) {
  const program_result r = run_beugung({"/h"}, "/dev/full");
  EXPECT_EQ(r.err, "beugung: cannot write to standard output: No space left on device\n");
  EXPECT_EQ(r.status, 74);
}

}  // namespace
