// SPDX-License-Identifier: GPL-2.0-or-later
// The beugung program: the lesson in a window on the real clock, or on a
// page in the browser build.
#include <tarvelin/catalog.h>
#include <tarvelin/runtime.h>
#include "lesson.h"
#ifdef __EMSCRIPTEN__
#include <tarvelin/display_browser.h>
#else
#include <tarvelin/display_window.h>
#endif

extern const pc::text_domain lesson_title_texts;

int main(int argc, char** argv) {
  // The title in the language of the locale; a page names itself.
  const char* title = pc::text_lookup(lesson_title_texts, "Beugung am Spalt");
#ifdef __EMSCRIPTEN__
  pc::platform_use_browser_display(title);
#else
  pc::platform_use_window_display(title);
#endif
  // A normal end leaves through the run-time exit as every other end does,
  // so that each platform hands the status on the same way.
  pc::rt_exit(lesson_main(argc, argv));
}
