// SPDX-License-Identifier: GPL-2.0-or-later
// The slit barrier: two black jaws with bevelled edges, drawn as shaded
// lines so that each jaw is one gdraw.
#include <tarvelin/graphics.h>
#include "lesson.h"

void draw_apparatus() {
  gfillcolor(BLACK);
  gcolor(BLACK);
  // Shading down to y = -80 fills the lower jaw under its slanted edge.
  gshadey(-80);
  gmove(0, -5);
  gdraw(3, -15);
  gshadey(80);
  gmove(0, 5);
  gdraw(3, 15);
  gshadeoff();
}
