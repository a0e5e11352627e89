// SPDX-License-Identifier: GPL-2.0-or-later
// Random mouse event streams into the button machinery, mixed with what a
// program does between events (reading the queue, freezing, inverting,
// removing). After every step the machinery's invariants must hold
// (fuzz_check_buttons); the address sanitizer watches every other byte.
#include <cstddef>
#include <cstdint>

#include <tarvelin/adapter.h>
#include <tarvelin/buttons.h>
#include <tarvelin/graphics.h>
#include <tarvelin/headless.h>
#include <tarvelin/interrupts.h>
#include <tarvelin/mouse.h>
#include "fuzz_harness.h"

namespace {

constexpr int MAX_STEPS = 400;

int16_t callback_result = 0;
int16_t on_button(int16_t, int16_t) { return callback_result; }

void define_one(fuzz_input& in) {
  const int16_t x = in.in(0, 600), y = in.in(0, 440);
  const int16_t w = in.in(1, 200), h = in.in(1, 120);
  button_define(float(x), float(y), float(x + w), float(y + h), in.in(0, 15), in.in(0, 15),
                in.in(-1, 4), in.in(0, 15), in.i16(), in.i16(), nullptr, nullptr, in.in(1, 7),
                button_pointer(in.in(0, 6)), in.byte() < 160 ? nullptr : on_button);
}

void events(fuzz_input& in) {
  pc::registerfardriver(pc::adapter_vga_driver);
  ginit("", TARVELIN_VERSION_TAG, 1);
  gviewport(0, 0, 639, 479);
  gwindow(0, 639, 479, 0);  // world = screen pixels, y down
  mouse_init();
  button_init(in.in(1, 12), in.in(64, 2048), in.in(0, 16384));
  callback_result = in.in(0, 1);
  const int buttons = in.in(1, 8);
  for (int i = 0; i < buttons; ++i) define_one(in);
  fuzz_check_buttons(0);
  int16_t frozen = 0;
  for (int step = 1; step <= MAX_STEPS && !in.done(); ++step) {
    const uint8_t what = in.byte();
    if (what < 200) {
      // Mostly small moves, so that the pointer crosses edges often.
      int16_t x = int16_t(what & 0x80 ? in.in(-8, 647) : 320 + int8_t(in.byte()) * 3);
      int16_t y = int16_t(in.in(-8, 487));
      pc::headless_post_mouse(x, y, in.byte() & 7);
      if (in.byte() < 192) pc::safe_point();
    } else if (what < 215) {
      int16_t code;
      button_event(&code);
    } else if (what < 225) {
      frozen = int16_t(!frozen);
      button_freeze(frozen);
    } else if (what < 235) {
      button_invert(in.in(1, 12), in.i16(), in.in(0, 2));
    } else if (what < 240) {
      button_remove(in.in(1, 12), in.in(0, 2));
    } else if (what < 245 && !frozen) {
      define_one(in);
    } else {
      pc::safe_point();
    }
    fuzz_check_buttons(step);
  }
  if (frozen) button_freeze(0);
  pc::safe_point();
  fuzz_check_buttons(MAX_STEPS + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_input in(data, size);
  fuzz_run(events, in);
  return 0;
}
