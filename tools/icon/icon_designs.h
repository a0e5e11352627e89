// SPDX-License-Identifier: GPL-2.0-or-later
// The programs' icons: light from the left through a wall onto a screen,
// and the bright fringes it makes there. The lesson's is a single slit in
// green light; the explorer's a grating in white light, a white central
// maximum with the spectra of the orders beside it, red outermost.
#pragma once

#include <cstdint>

#include "icon_scale.h"

struct program_icons {
  const char* program;  // as program_icon's command line names it
  const char* name;     // the icon's file name without .png or .svg
  icon_design small;    // 16 units, for 16 pixels
  icon_design medium;   // 24 units, for 24 and 48 pixels
  icon_design large;    // 64 units, even coordinates: 32 pixels and up, and the SVG
};

extern const program_icons PROGRAM_ICONS[2];

// The design a size is drawn from, so that 16, 24, 32 and 48 pixels fall on
// whole units: 16 from the small grid, 24 and 48 from the medium one, the
// rest from the large one.
const icon_design& icon_design_for(const program_icons& icons, uint32_t size);
