#include "support/resets.h"
#include "toolkit/interaction/buttons.h"
#include "toolkit/interaction/clock.h"
#include "toolkit/interaction/mouse.h"
#include "toolkit/interaction/timers.h"

void reset_interaction() {
  mouse_reset_state();
  button_reset_state();
  clock_reset_state();
  timer_reset_state();
}
