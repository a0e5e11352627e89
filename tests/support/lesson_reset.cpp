#include "lesson/lesson.h"
#include "support/resets.h"

void reset_lesson() {
  waves = {};
  automatic = 0;
}
