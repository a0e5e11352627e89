// SPDX-License-Identifier: GPL-2.0-or-later
// The beugung program: the lesson in a window on the real clock.
#include "lesson/lesson.h"
#include "platform/display_window.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
  pc::platform_use_window_display("Beugung am Spalt");
  // A normal end leaves through the run-time exit as every other end does,
  // so that each platform hands the status on the same way.
  pc::rt_exit(lesson_main(argc, argv));
}
