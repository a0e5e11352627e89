// SPDX-License-Identifier: GPL-2.0-or-later
// What the fuzz targets share: reading an input as a stream of small values,
// and running a toolkit program once per input in the same process, with the
// toolkit's fatal exits caught and checked instead of ending the process.
#pragma once

#include <cstddef>
#include <cstdint>

class fuzz_input {
 public:
  fuzz_input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  // Past the end every value reads as 0.
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  int16_t i16() { return int16_t(uint16_t(byte()) | uint16_t(byte()) << 8); }
  // A value in [lo, hi].
  int16_t in(int16_t lo, int16_t hi) {
    return int16_t(lo + int32_t(uint16_t(i16())) % (int32_t(hi) - lo + 1));
  }
  // World coordinates mostly on and near the screen, now and then far off it.
  float coord() {
    const int16_t v = i16();
    return (v & 0x4000) != 0 ? float(v) * 7.5f : float(v % 800) - 80.0f;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The documented ways out of a run: a normal end (status 0, nothing written
// through _gmessage since the last call of fuzz_run, or only the reports that
// do not end the program) or a fatal error (status 255 after one of the
// toolkit's messages). Anything else aborts with what was seen.
using fuzz_program = void (*)(fuzz_input& in);
void fuzz_run(fuzz_program program, fuzz_input& in);

// Aborts, naming the step, unless the button machinery is sound: at most 49
// events queued, the hot and the armed button each none or a button in use
// in the current table, the guard words beside the event stack and the
// scratch buffer intact. An index past the table need not land in a
// sanitizer's red zone, so it is checked here.
void fuzz_check_buttons(int step);
