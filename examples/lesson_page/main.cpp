// SPDX-License-Identifier: GPL-2.0-or-later
// The lesson page in a window.
#include <tarvelin/display_window.h>

#include "lesson_page.h"

int main(int argc, char** argv) {
  pc::platform_use_window_display("Eine Seite mit TARVELIN");
  return lesson_page_main(argc, argv);
}
