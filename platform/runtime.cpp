// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/runtime.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "platform/display.h"
#include "platform/interrupts.h"
#include "platform/pc_internal.h"
#include "platform/time_source.h"

namespace pc {

int16_t rt_directvideo = 1;

namespace {

constexpr int KEY_BUFFER_SIZE = 16;  // as the BIOS keyboard buffer: further keys are dropped

struct runtime_state {
  exit_handler ctrlbreak = nullptr;        // the program's Ctrl-Break handler, or null
  bool ctrlbreak_pending = false;          // a Ctrl-Break waits for the next safe point
  bool signal_installed = false;           // SIGINT is routed to ctrlbreak_pending
  uint8_t keys[KEY_BUFFER_SIZE] = {};      // ring of waiting key codes
  uint8_t key_head = 0;                    // the ring's oldest key
  uint8_t key_count = 0;                   // keys waiting in the ring
  bool terminate_caught = false;           // SIGTERM is routed to sigterm_pending
  struct sigaction terminate_before = {};  // SIGTERM's action before it was caught
  bool size_limit_ignored = false;         // SIGXFSZ is ignored: writes past it fail with EFBIG
};

runtime_state rt;

volatile sig_atomic_t sigint_pending = 0;
volatile sig_atomic_t sigterm_pending = 0;

void on_sigint(int) { sigint_pending = 1; }
void on_sigterm(int) { sigterm_pending = 1; }

}  // namespace

// --- exit ---------------------------------------------------------------------

namespace {

// As many as the C library guarantees for its own list.
constexpr int INTERCEPTED_HANDLERS = 32;

struct exit_interception {
  exit_hook hook = nullptr;                          // null: the C library's exit
  exit_handler handlers[INTERCEPTED_HANDLERS] = {};  // registered while intercepted
  int count = 0;                                     // of them
};

exit_interception intercepted;

}  // namespace

// The C library's list runs in reverse order of registration both on exit()
// and on the return from main, which is the ordinary exit path we need.
void rt_atexit(exit_handler handler) {
  if (intercepted.hook == nullptr) {
    std::atexit(handler);
  } else if (intercepted.count < INTERCEPTED_HANDLERS) {
    intercepted.handlers[intercepted.count++] = handler;
  }
}

void rt_exit(int status) {
  if (intercepted.hook != nullptr) {
    // Taken off before each runs: a handler that exits again goes on with the rest.
    while (intercepted.count > 0) intercepted.handlers[--intercepted.count]();
    intercepted.hook(status);
  }
  std::exit(status);
}

void rt_intercept_exit(exit_hook hook) { intercepted = {hook, {}, 0}; }

// --- Ctrl-Break -----------------------------------------------------------------

void rt_set_ctrlbreak(exit_handler handler) {
  rt.ctrlbreak = handler;
  if (!rt.signal_installed) {
    struct sigaction action {};
    action.sa_handler = on_sigint;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a sleep ends at once and the safe point follows
    sigaction(SIGINT, &action, nullptr);
    rt.signal_installed = true;
  }
}

void rt_raise_ctrlbreak() { rt.ctrlbreak_pending = true; }

void rt_service_ctrlbreak() {
  if (sigint_pending) {
    sigint_pending = 0;
    rt.ctrlbreak_pending = true;
  }
  if (!rt.ctrlbreak_pending) return;
  rt.ctrlbreak_pending = false;
  if (rt.ctrlbreak != nullptr) {
    rt.ctrlbreak();
  } else {
    rt_exit(255);
  }
}

// --- termination request ----------------------------------------------------------

void rt_terminate_as_quit(bool on) {
  if (on == rt.terminate_caught) return;
  if (!on) {
    // A request already caught is still served at the next safe point.
    sigaction(SIGTERM, &rt.terminate_before, nullptr);
    rt.terminate_caught = false;
    return;
  }
  struct sigaction current {};
  sigaction(SIGTERM, nullptr, &current);
  if (current.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = on_sigterm;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart, as for SIGINT
  sigaction(SIGTERM, &action, &rt.terminate_before);
  rt.terminate_caught = true;
}

void rt_service_terminate() {
  if (!sigterm_pending) return;
  sigterm_pending = 0;
  rt_exit(0);
}

bool rt_signal_pending() { return sigint_pending || sigterm_pending; }

// --- file size limit ----------------------------------------------------------------

void rt_size_limit_fails_writes() {
  if (rt.size_limit_ignored) return;
  signal(SIGXFSZ, SIG_IGN);
  rt.size_limit_ignored = true;
}

// --- time -------------------------------------------------------------------------

void rt_delay_ms(uint16_t ms) {
  platform_activity();  // a loop with a pause of its own is paced, not idle
  const uint64_t deadline = time_now_ns() + uint64_t(ms) * 1000000u;
  for (;;) {
    safe_point();
    if (time_now_ns() >= deadline) return;
    platform_block_until(deadline);
  }
}

// --- keyboard -----------------------------------------------------------------------

void rt_key_push(uint8_t code) {
  if (rt.key_count == KEY_BUFFER_SIZE) return;
  rt.keys[(rt.key_head + rt.key_count) % KEY_BUFFER_SIZE] = code;
  ++rt.key_count;
}

namespace {

// Time passes inside the call; what arrives meanwhile is seen at its end.
void bios_key_call() {
  platform_busy_until(time_now_ns() + RT_BIOS_KEY_CALL_NS);
  safe_point();
}

}  // namespace

bool rt_kbhit() {
  bios_key_call();
  if (rt.key_count > 0) {
    platform_activity();
    return true;
  }
  platform_poll_found_nothing();
  return rt.key_count > 0;
}

uint8_t rt_getch() {
  bios_key_call();
  for (;;) {
    safe_point();
    if (rt.key_count > 0) {
      const uint8_t code = rt.keys[rt.key_head];
      rt.key_head = uint8_t((rt.key_head + 1) % KEY_BUFFER_SIZE);
      --rt.key_count;
      return code;
    }
    platform_block_until(time_now_ns() + 1000000000u);
  }
}

void rt_keyboard_reset() {
  rt.key_head = 0;
  rt.key_count = 0;
  rt.ctrlbreak_pending = false;
  rt.ctrlbreak = nullptr;
  sigint_pending = 0;
  sigterm_pending = 0;
}

// --- console and BIOS video -----------------------------------------------------------

void bios_teletype(uint8_t byte, uint8_t) { std::fputc(byte, stderr); }

void bios_teletype_flush() { std::fflush(stderr); }

uint8_t bios_get_video_mode() { return display_is_open() ? 0x12 : 0x03; }

void bios_set_video_mode(uint8_t mode) {
  // Graphics modes are entered through the adapter only; any other mode is text.
  if (mode != 0x12 && display_is_open()) display_close();
}

void rt_print(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

}  // namespace pc
