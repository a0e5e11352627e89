// SPDX-License-Identifier: GPL-2.0-or-later
// Random sequences of toolkit calls with random arguments, on the headless
// display. A run may end only as the toolkit documents: normally, or with one
// of its fatal messages and status 255; the button machinery stays sound after
// every call, and the sanitizers watch the memory.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/buttons.h>
#include <tarvelin/clock.h>
#include <tarvelin/graphics.h>
#include <tarvelin/headless.h>
#include <tarvelin/interrupts.h>
#include <tarvelin/mouse.h>
#include <tarvelin/runtime.h>
#include <tarvelin/timers.h>
#include "fuzz_harness.h"

namespace {

// Upper bound on the calls of one input; the loop in calls also stops as soon as the bytes run
// out, so a short input makes fewer.
constexpr int MAX_CALLS = 64;

// What must outlive a single call. It lives in the entry function's frame, outside fuzz_run, so
// the exception that stands for a fatal exit cannot destroy it while the toolkit is still being
// reset.
struct call_state {
  // Kept to the end of the input so that a later gputimage can draw any earlier one. Growing the
  // outer vector moves the inner ones without moving their bytes.
  std::vector<std::vector<uint8_t>> images;  // buffers handed to ggetimage
  uint8_t pattern[8] = {};                   // the last fill pattern set
  clock_stamp stamps[2] = {};
};

// A fuzz_program receives only the input, so one_call reaches its state through this pointer,
// which is set just around fuzz_run.
call_state* state = nullptr;

// Shared by all buttons: each button_define call here sets it anew, which also changes what the
// buttons defined earlier return.
int16_t callback_result = 0;
int16_t on_button(int16_t, int16_t) { return callback_result; }
void on_slot(int16_t, int16_t, int16_t, int16_t) {}

// Takes one length byte and then n characters, n from 0 to size - 1, so the terminator fits; size
// must not be 0. With size 12, a length byte of 30 gives 6 characters. Setting the low bit keeps a
// zero byte from ending the text early.
void text_from(fuzz_input& in, char* text, size_t size) {
  const size_t n = in.byte() % size;
  for (size_t i = 0; i < n; ++i) text[i] = char(in.byte() | 1);
  text[n] = '\0';
}

void one_call(fuzz_input& in) {
  call_state& s = *state;
  char text[12];
  // Remainders 0 to 42 pick a call and 43 falls to the clock and timer group. A call begun on the
  // last byte still runs, with zeros for its arguments: a final 5 is gwindow with all four
  // coordinates at -80, which is what coord makes of 0.
  switch (in.byte() % 44) {
    case 0:
      ginit("", in.byte() < 16 ? "TARV=3.7" : TARVELIN_VERSION_TAG, 1);
      break;
    case 1:
      gend();
      break;
    case 2:
      gclearscreen();
      break;
    case 3:
      // Corners reach two pixels past a 640 by 480 screen and may come in reversed order; the
      // illegal viewport message is an accepted end.
      gviewport(in.in(-2, 641), in.in(-2, 481), in.in(-2, 641), in.in(-2, 481));
      break;
    case 4:
      gviewport43();
      break;
    case 5:
      gwindow(in.coord(), in.coord(), in.coord(), in.coord());
      break;
    case 6:
      gmove(in.coord(), in.coord());
      break;
    case 7:
      gdraw(in.coord(), in.coord());
      break;
    case 8:
      grect(in.coord(), in.coord(), in.coord(), in.coord());
      break;
    case 9:
      gcolor(in.in(-1, 16));
      break;
    case 10:
      gthick(in.in(0, 4));
      break;
    case 11:
      glinestyle(in.i16());
      break;
    case 12:
      gxor(in.in(0, 2));
      break;
    case 13:
      gshadex(in.coord());
      break;
    case 14:
      gshadey(in.coord());
      break;
    case 15:
      gshadepoint(in.coord(), in.coord());
      break;
    case 16:
      gshadeoff();
      break;
    case 17:
      gfillcolor(in.in(-1, 16));
      break;
    case 18:
      for (uint8_t& b : s.pattern) b = in.byte();
      gfillpattern(s.pattern);
      break;
    case 19:
      gbar(in.coord(), in.coord(), in.coord(), in.coord());
      break;
    case 20:
      gbar3d(in.coord(), in.coord(), in.coord(), in.coord(), in.coord() / 8, in.in(0, 1));
      break;
    case 21:
      gfloodfill(in.coord(), in.coord(), in.in(0, 15));
      break;
    case 22:
      gclear(in.in(0, 15));
      break;
    case 23:
      text_from(in, text, sizeof text);
      gtextxy(in.coord(), in.coord(), text);
      break;
    case 24:
      gtextjustify(in.in(-1, 3), in.in(-1, 3));
      break;
    case 25:
      gtextsize(in.in(0, 8), in.in(0, 8), in.in(0, 8), in.in(0, 8));
      break;
    case 26:
      garc(in.coord(), in.coord(), in.i16(), in.i16(), in.coord() / 4);
      break;
    case 27: {
      // Held in locals because the size query and the copy must see the same corners.
      const float x1 = in.coord(), y1 = in.coord(), x2 = in.coord(), y2 = in.coord();
      const uint16_t size = gimagesize(x1, y1, x2, y2);
      // The toolkit's own checks decide about the area; the buffer is always
      // as large as it asked for.
      s.images.emplace_back(size == 0xFFFF ? 0 : size);
      // An empty buffer goes in as a null pointer, so a size of 0xFFFF leaves no memory to write
      // to.
      ggetimage(x1, y1, x2, y2, s.images.back().empty() ? nullptr : s.images.back().data());
      break;
    }
    case 28: {
      const void* image = nullptr;
      // Without images no selector byte is consumed, since the test stops at the empty list;
      // otherwise 16 of 256 values still pass null.
      if (!s.images.empty() && in.byte() >= 16)
        image = s.images[in.byte() % s.images.size()].data();
      gputimage(in.coord(), in.coord(), image, in.in(0, 4));
      break;
    }
    case 29:
      mouse_init();
      break;
    case 30:
      in.byte() < 128 ? mouse_on() : mouse_off();
      break;
    case 31:
      mouse_goto(in.coord(), in.coord());
      break;
    case 32:
      mouse_screenrange(in.i16(), in.i16(), in.i16(), in.i16());
      break;
    case 33:
      mouse_shape(in.in(-1, 8));
      break;
    case 34:
      mouse_defevent(in.in(0, 3), in.i16(), in.byte() < 64 ? nullptr : on_slot);
      break;
    case 35:
      button_init(in.in(-1, 40), in.in(-16, 4096), in.in(-16, 16384));
      break;
    case 36:
      callback_result = in.in(0, 1);
      button_define(in.coord(), in.coord(), in.coord(), in.coord(), in.in(0, 15), in.in(0, 15),
                    in.in(-2, 6), in.in(0, 15), in.i16(), in.i16(), nullptr, nullptr, in.in(0, 7),
                    button_pointer(in.in(0, 8)), in.byte() < 128 ? nullptr : on_button);
      break;
    case 37:
      text_from(in, text, sizeof text);
      button_label(in.in(-1, 12), in.in(0, 15), text, in.in(0, 3), in.in(0, 15));
      break;
    case 38:
      button_remove(in.in(-1, 12), in.in(0, 2));
      break;
    case 39:
      button_invert(in.in(-1, 12), in.i16(), in.in(0, 2));
      break;
    case 40: {
      int16_t code;
      button_event(&code);
      break;
    }
    case 41:
      button_freeze(in.in(0, 1));
      break;
    case 42:
      pc::headless_post_mouse(in.in(-4, 644), in.in(-4, 484), in.byte() & 7);
      pc::safe_point();
      break;
    default:
      switch (in.byte() % 6) {
        case 0:
          clock_open();
          break;
        case 1:
          clock_close();
          break;
        case 2:
          clock_read(&s.stamps[in.byte() & 1]);
          break;
        case 3:
          timer_init();
          break;
        case 4:
          // A negative value wraps in 32 bits: -1 becomes 4294967246, while positive ones give at
          // most 1638350.
          timer_set(in.in(-1, 16), uint32_t(in.i16()) * 50, in.in(0, 2));
          break;
        default:
          pc::rt_delay_ms(uint16_t(in.byte()));
      }
  }
}

void calls(fuzz_input& in) {
  // Most runs start as a program does; some call before ginit.
  if (in.byte() >= 8) {
    pc::registerfardriver(pc::adapter_vga_driver);
    ginit("", TARVELIN_VERSION_TAG, 1);
  }
  // Empty input makes no call at all. A fatal exit throws out of one_call, so the check below runs
  // only after calls that return, with steps counted from 1.
  for (int i = 0; i < MAX_CALLS && !in.done(); ++i) {
    one_call(in);
    fuzz_check_buttons(i + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  call_state s;
  state = &s;
  fuzz_input in(data, size);
  // Returns after a caught fatal exit too, so state is cleared either way; an end that is not
  // documented aborts inside it.
  fuzz_run(calls, in);
  state = nullptr;
  return 0;
}
