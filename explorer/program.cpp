// SPDX-License-Identifier: GPL-2.0-or-later
// The explorer's frame: the command line, graphics, the input loop and the
// end, as the lesson's program frame.
#include <cstring>
#include <string>

#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>
#include <tarvelin/runtime.h>
#include "explorer.h"
#include "texts.h"

namespace {

// "/h" prints the settings; NAME=VALUE words set them. A word that is
// neither ends the program before anything is drawn.
void read_command_line(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "/h") == 0) {
      pc::rt_print(explorer_tr_console(SETTINGS_HELP).c_str());
      pc::rt_exit(0);
    }
  std::string error;
  if (!apply_setting_words(argc - 1, argv + 1, &explorer.set, &error)) {
    pc::rt_print(error.c_str());
    pc::rt_exit(1);
  }
}

}  // namespace

int explorer_main(int argc, const char* const* argv) {
  explorer_reset_state();
  read_command_line(argc, argv);
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  explorer_start();
  while (explorer_poll()) {
  }
  gend();
  return 0;
}
