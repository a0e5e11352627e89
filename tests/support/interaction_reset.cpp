// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/resets.h"
#include "toolkit/interaction/buttons_internal.h"
#include "toolkit/interaction/clock_internal.h"
#include "toolkit/interaction/mouse_internal.h"
#include "toolkit/interaction/timers_internal.h"

void reset_interaction() {
  mouse_reset_state();
  button_reset_state();
  clock_reset_state();
  timer_reset_state();
}
