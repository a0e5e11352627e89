// The beugung program: the lesson in a window on the real clock.
#include "lesson/lesson.h"
#include "platform/display_window.h"

int main(int argc, char** argv) {
  pc::platform_use_window_display("Beugung am Spalt");
  return lesson_main(argc, argv);
}
