// SPDX-License-Identifier: GPL-2.0-or-later
// The beugung program: the lesson in a window on the real clock, or on a
// page in the browser build.
#include <tarvelin/runtime.h>
#include "lesson.h"
#ifdef __EMSCRIPTEN__
#include <tarvelin/display_browser.h>
#else
#include <tarvelin/display_window.h>
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  pc::platform_use_browser_display("Beugung am Spalt");
#else
  pc::platform_use_window_display("Beugung am Spalt");
#endif
  // A normal end leaves through the run-time exit as every other end does,
  // so that each platform hands the status on the same way.
  pc::rt_exit(lesson_main(argc, argv));
}
