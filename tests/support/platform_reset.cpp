#include "platform/adapter_internal.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/mouse_driver.h"
#include "platform/pc_timer.h"
#include "platform/runtime.h"
#include "platform/time_source.h"
#include "support/resets.h"

void reset_platform() {
  platform_use_headless_display();
  adapter_reset();
  display_reset();
  headless_reset();
  time_reset();
  pc_timer_reset();
  mouse_driver_reset();
  rt_keyboard_reset();
}
