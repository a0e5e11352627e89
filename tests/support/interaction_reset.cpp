// SPDX-License-Identifier: GPL-2.0-or-later
#include "buttons_internal.h"
#include "clock_internal.h"
#include "mouse_internal.h"
#include "support/resets.h"
#include "timers_internal.h"

// Clears the mouse, button, clock and timer state by calling each one's own reset.
void reset_interaction() {
  mouse_reset_state();
  button_reset_state();
  clock_reset_state();
  timer_reset_state();
}
