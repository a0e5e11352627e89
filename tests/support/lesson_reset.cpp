// SPDX-License-Identifier: GPL-2.0-or-later
#include "lesson.h"
#include "support/resets.h"

// Empties waves and sets automatic to zero, so no test inherits another's scene.
void reset_lesson() {
  waves = {};
  automatic = 0;
}
