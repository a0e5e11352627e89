// SPDX-License-Identifier: GPL-2.0-or-later
// The beugung-explorer program: the explorer in a window on the real clock,
// or on a page in the browser build.
#include <tarvelin/runtime.h>
#include "explorer.h"
#include "texts.h"
#ifdef __EMSCRIPTEN__
#include <tarvelin/display_browser.h>
#else
#include <tarvelin/display_window.h>
#endif

int main(int argc, char** argv) {
  // The title in the language of the locale; a page names itself.
  const std::string title = explorer_tr_console("Beugung \u2013 Experimentierfeld");
#ifdef __EMSCRIPTEN__
  pc::platform_use_browser_display(title.c_str());
#else
  pc::platform_use_window_display(title.c_str());
#endif
  // A normal end leaves through the run-time exit as every other end does:
  // a page learns the status only from a real exit, not from a main that
  // returns after it has waited.
  pc::rt_exit(explorer_main(argc, argv));
}
