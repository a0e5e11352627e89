// SPDX-License-Identifier: GPL-2.0-or-later
// The beugung-explorer program: the explorer in a window on the real clock.
#include "explorer/explorer.h"
#include "platform/display_window.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
  pc::platform_use_window_display("Beugung \u2013 Experimentierfeld");
  // A normal end leaves through the run-time exit as every other end does:
  // a page learns the status only from a real exit, not from a main that
  // returns after it has waited.
  pc::rt_exit(explorer_main(argc, argv));
}
