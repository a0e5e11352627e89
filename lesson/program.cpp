// SPDX-License-Identifier: GPL-2.0-or-later
// The program frame: the command line decides the mode before anything is
// started, then the clock, graphics, the lesson and graphics' end.
#include <cstring>

#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>
#include <tarvelin/runtime.h>
#include "lesson.h"

int16_t automatic = 0;

namespace {

constexpr char MESSAGE_WRONG_NUMBER[] = "\n?- Wrong number of parameters. Use /h to get help.\n";
constexpr char MESSAGE_HELP_1[] = "\nParameters: /a : Automatic mode\n";
constexpr char MESSAGE_HELP_2[] = "            /? : Help\n";
constexpr char MESSAGE_ILLEGAL[] = "\n?- Illegal parameter. Use /h to get help.\n";

// Only "/h" and "/a" are recognised, compared exactly: the help text's "/?"
// and other spellings are illegal, as the DOS program had them.
void read_command_line(int argc, const char* const* argv) {
  if (argc > 2) {
    pc::rt_print(tr_console(MESSAGE_WRONG_NUMBER));
    pc::rt_exit(2);
  }
  if (argc < 2) return;
  if (std::strcmp(argv[1], "/h") == 0) {
    pc::rt_print(tr_console(MESSAGE_HELP_1));
    pc::rt_print(tr_console(MESSAGE_HELP_2));
    pc::rt_exit(0);
  }
  if (std::strcmp(argv[1], "/a") == 0) {
    automatic = 1;
    return;
  }
  pc::rt_print(tr_console(MESSAGE_ILLEGAL));
  pc::rt_exit(1);
}

}  // namespace

const char* const console_messages[] = {MESSAGE_WRONG_NUMBER, MESSAGE_HELP_1, MESSAGE_HELP_2,
                                        MESSAGE_ILLEGAL, nullptr};

int lesson_main(int argc, const char* const* argv) {
  read_command_line(argc, argv);
  lesson_prepare();
  // The driver is linked in, so graphics start without a driver file.
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  lesson_run();
  gend();
  return 0;
}

// "EXIT" during a scene ends at once, without the final wait and without
// closing the clock.
void leave_program() {
  gend();
  pc::rt_exit(0);
}
