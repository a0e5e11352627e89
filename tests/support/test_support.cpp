/*
 * Gives tests a fresh system and ways to inspect the emulated screen. reset_everything puts the
 * platform, graphics, interaction and lesson state back in that order, and start_graphics builds
 * on it to bring graphics up. The checks read the screen through px, and region_is adds a crop of
 * the surroundings to its failure message.
 */
#include "support/test_support.h"

#include <cstdio>
#include <sstream>

#include "lesson/lesson.h"
#include "platform/adapter.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/mouse_driver.h"
#include "platform/pc_timer.h"
#include "platform/runtime.h"
#include "platform/time_source.h"
#include "toolkit/graphics/graphics.h"
#include "toolkit/interaction/buttons.h"
#include "toolkit/interaction/clock.h"
#include "toolkit/interaction/mouse.h"
#include "toolkit/interaction/timers.h"

void reset_everything() {
  platform_use_headless_display();
  adapter_reset();
  display_reset();
  headless_reset();
  time_reset();
  pc_timer_reset();
  mouse_driver_reset();
  rt_keyboard_reset();
  // From here on plain state is restored by assigning saved initial values or by the modules' own
  // resets.
  gstate = GSTATE_INITIAL;
  mouse_reset_state();
  button_reset_state();
  clock_reset_state();
  timer_reset_state();
  waves = WAVES_INITIAL;
  automatic = 0;
}

void start_graphics() {
  // The reset must come first: it overwrites gstate and would undo a start made before it.
  reset_everything();
  registerfarbgidriver(adapter_vga_driver);
  ginit("", "TARV=3.73", 1);
}

uint8_t px(int x, int y) { return adapter_screen_pixel(int16_t(x), int16_t(y)); }

std::string crop(int x, int y, int r) {
  std::ostringstream out;
  out << "around (" << x << ", " << y << "):\n";
  for (int yy = y - r; yy <= y + r; ++yy) {
    for (int xx = x - r; xx <= x + r; ++xx) {
      // Tested before px is called, so the crop does not read pixels off the screen.
      if (xx < 0 || yy < 0 || xx >= ADAPTER_SCREEN_WIDTH || yy >= ADAPTER_SCREEN_HEIGHT) {
        out << "  .";
      } else {
        char cell[8];
        std::snprintf(cell, sizeof cell, "%c%2d", (xx == x && yy == y) ? '[' : ' ', px(xx, yy));
        out << cell;
      }
    }
    out << '\n';
  }
  return out.str();
}

::testing::AssertionResult region_is(int x0, int y0, int x1, int y1, uint8_t c) {
  // Returns at the first wrong pixel in row order; an empty rectangle passes.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (px(x, y) != c)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                             << int(px(x, y)) << ", expected " << int(c) << "\n"
                                             << crop(x, y);
  return ::testing::AssertionSuccess();
}

int count_color(int x0, int y0, int x1, int y1, uint8_t c) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += px(x, y) == c;
  return n;
}

std::string dump_screen(const std::string& name) {
  std::string path = std::string(BEUGUNG_BINARY_DIR) + "/" + name + ".png";
  png_write_screen(path.c_str(), adapter_screen());
  return path;
}
