// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/display.h>
#include <tarvelin/headless.h>
#include <tarvelin/mouse_driver.h>
#include <tarvelin/pc_timer.h>
#include <tarvelin/runtime.h>
#include <tarvelin/time_source.h>
#include "adapter_internal.h"
#include "display_internal.h"
#include "pc_internal.h"
#include "support/resets.h"
#include "time_source_internal.h"

// Resets the platform layer part by part, from the adapter to the keyboard. The headless display
// is selected first, so the display and headless resets run with that choice already made.
void reset_platform() {
  pc::platform_use_headless_display();
  pc::adapter_reset();
  pc::display_reset();
  pc::headless_reset();
  pc::screen_text_reset();
  pc::time_reset();
  pc::pc_timer_reset();
  pc::interrupts_reset();
  pc::mouse_driver_reset();
  pc::rt_keyboard_reset();
}
