// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/adapter.h>
#include <tarvelin/graphics.h>
#include "support/resets.h"

// Value-initialises gstate; start_graphics resets every layer first, so ginit works from fresh
// state.
void reset_graphics() { gstate = {}; }

void start_graphics() {
  reset_everything();
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
}
