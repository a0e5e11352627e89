// SPDX-License-Identifier: GPL-2.0-or-later
// The explorer's frame: the command line, graphics, the input loop and the
// end, as the lesson's program frame.
#include <cstring>

#include "explorer/explorer.h"
#include "platform/adapter.h"
#include "platform/runtime.h"
#include "toolkit/graphics/graphics.h"

namespace {

constexpr char MESSAGE_WRONG_NUMBER[] = "\n?- Wrong number of parameters. Use /h to get help.\n";
constexpr char MESSAGE_HELP[] =
    "\nBeugung - Experimentierfeld: no parameters.\n"
    "Keys: Tab next control, + - and arrows up/down change it, arrows left/right\n"
    "move the angle, Enter presses the control, Esc ends.\n";
constexpr char MESSAGE_ILLEGAL[] = "\n?- Illegal parameter. Use /h to get help.\n";

void read_command_line(int argc, const char* const* argv) {
  if (argc > 2) {
    pc::rt_print(MESSAGE_WRONG_NUMBER);
    pc::rt_exit(2);
  }
  if (argc < 2) return;
  if (std::strcmp(argv[1], "/h") == 0) {
    pc::rt_print(MESSAGE_HELP);
    pc::rt_exit(0);
  }
  pc::rt_print(MESSAGE_ILLEGAL);
  pc::rt_exit(1);
}

}  // namespace

int explorer_main(int argc, const char* const* argv) {
  read_command_line(argc, argv);
  explorer_reset_state();
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  explorer_start();
  while (explorer_poll()) {
  }
  gend();
  return 0;
}
