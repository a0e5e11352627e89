// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/adapter_internal.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/mouse_driver.h"
#include "platform/pc_internal.h"
#include "platform/pc_timer.h"
#include "platform/runtime.h"
#include "platform/time_source.h"
#include "support/resets.h"

void reset_platform() {
  pc::platform_use_headless_display();
  pc::adapter_reset();
  pc::display_reset();
  pc::headless_reset();
  pc::time_reset();
  pc::pc_timer_reset();
  pc::interrupts_reset();
  pc::mouse_driver_reset();
  pc::rt_keyboard_reset();
}
