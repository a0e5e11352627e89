#include "lesson/lesson.h"
#include "support/resets.h"

void reset_lesson() {
  waves = WAVES_INITIAL;
  automatic = 0;
}
