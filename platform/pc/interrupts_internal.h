// SPDX-License-Identifier: GPL-2.0-or-later
// The devices the event time serves. The event time reaches them only
// through this table, which the board (board.cpp) fills with the PC's own
// devices: they use the event time in turn (a delay, a poll, a port read),
// and a table keeps that from becoming a loop.
#pragma once

#include <cstdint>

namespace pc {

struct pc_board {
  void (*mouse_deliver)(int16_t x, int16_t y, uint8_t buttons);  // a mouse event
  void (*key_push)(uint8_t code);                                // a key into the buffer
  void (*exit)(int status);                                      // never returns
  void (*raise_ctrlbreak)();                                     // Ctrl-Break from input
  void (*service_terminate)();                                   // a termination request
  void (*service_ctrlbreak)();                                   // a pending Ctrl-Break
  bool (*signal_pending)();                                      // a signal waits
  void (*timer_mask)(bool masked);                               // cli and sti reach the timer
  bool (*timer_service)();  // the clock interrupt; true if the program's handler ran
  uint64_t (*timer_next_due_ns)();
};

extern const pc_board board;

}  // namespace pc
