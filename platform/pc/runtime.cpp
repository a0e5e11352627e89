// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/runtime.h>

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <tarvelin/display.h>
#include <tarvelin/interrupts.h>
#include <tarvelin/time_source.h>
#include "pc_internal.h"

namespace pc {

int16_t rt_directvideo = 1;

namespace {

constexpr int KEY_BUFFER_SIZE = 16;  // as the BIOS keyboard buffer: further keys are dropped

// The signals that ask the program to end.
constexpr int TERMINATE_SIGNALS[] = {SIGTERM, SIGHUP};
constexpr size_t TERMINATE_COUNT = std::size(TERMINATE_SIGNALS);

struct runtime_state {
  exit_handler ctrlbreak = nullptr;    // the program's Ctrl-Break handler, or null
  bool ctrlbreak_pending = false;      // a Ctrl-Break waits for the next safe point
  bool signal_installed = false;       // SIGINT is routed to ctrlbreak_pending
  uint8_t keys[KEY_BUFFER_SIZE] = {};  // ring of waiting key codes
  uint8_t key_head = 0;                // the ring's oldest key
  uint8_t key_count = 0;               // keys waiting in the ring
  bool terminate_on = false;           // termination requests are asked for
  // Whether TERMINATE_SIGNALS[i] is routed to terminate_pending.
  bool terminate_caught[TERMINATE_COUNT] = {};
  struct sigaction terminate_before[TERMINATE_COUNT] = {};  // their actions before they were caught
  int terminate_status = 0;                                 // the exit status of a request served
  bool terminate_for_run = false;    // rt_terminate_with_status: no display changes it any more
  int terminate_served = 0;          // the signal of the request served, 0 before one
  bool size_limit_ignored = false;   // SIGXFSZ is ignored: writes past it fail with EFBIG
  bool closed_pipe_ignored = false;  // SIGPIPE is ignored: writes to it fail with EPIPE
  int console_error = 0;             // errno of the first console text that could not be written
  bool exiting = false;              // the C library runs the exit handlers
};

runtime_state rt;

volatile sig_atomic_t sigint_pending = 0;
volatile sig_atomic_t terminate_pending = 0;  // the signal of a request waiting, or 0

void on_sigint(int) { sigint_pending = 1; }
void on_terminate(int signal) { terminate_pending = signal; }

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
  if (rt.console_error != 0) {
    // Said once, before the handlers: one of them may exit again.
    const char* name = program_invocation_short_name;
    std::fprintf(stderr, "%s%scannot write to standard output: %s\n", name ? name : "",
                 name && *name ? ": " : "", std::strerror(rt.console_error));
    rt.console_error = 0;
    if (status == 0) status = RT_STATUS_UNWRITTEN;
  }
  if (intercepted.hook != nullptr) {
    // Taken off before each runs: a handler that exits again goes on with the rest.
    while (intercepted.count > 0) intercepted.handlers[--intercepted.count]();
    intercepted.hook(status);
  }
  rt.exiting = true;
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

namespace {

// Catches each termination signal whose action is the default one.
void catch_terminate() {
  for (size_t i = 0; i < TERMINATE_COUNT; ++i) {
    struct sigaction current {};
    sigaction(TERMINATE_SIGNALS[i], nullptr, &current);
    if (current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = on_terminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart, as for SIGINT
    sigaction(TERMINATE_SIGNALS[i], &action, &rt.terminate_before[i]);
    rt.terminate_caught[i] = true;
  }
}

}  // namespace

void rt_terminate_as_quit(bool on) {
  if (rt.terminate_for_run || on == rt.terminate_on) return;
  rt.terminate_on = on;
  if (on) {
    catch_terminate();
    return;
  }
  // A request already caught is still served at the next safe point.
  for (size_t i = 0; i < TERMINATE_COUNT; ++i) {
    if (rt.terminate_caught[i]) sigaction(TERMINATE_SIGNALS[i], &rt.terminate_before[i], nullptr);
    rt.terminate_caught[i] = false;
  }
}

void rt_terminate_with_status(int status) {
  rt.terminate_status = status;
  rt.terminate_for_run = true;
  rt.terminate_on = true;
  catch_terminate();
}

const char* rt_termination_request() {
  const int signal = terminate_pending != 0 ? int(terminate_pending) : rt.terminate_served;
  if (signal == SIGTERM) return "SIGTERM";
  if (signal == SIGHUP) return "SIGHUP";
  return nullptr;
}

void rt_service_terminate() {
  // exit() may not be called again from its handlers; they see the request
  // through rt_termination_request.
  if (terminate_pending == 0 || rt.exiting) return;
  rt.terminate_served = terminate_pending;
  terminate_pending = 0;
  rt_exit(rt.terminate_status);
}

// One left to the exit handlers waits for no safe point.
bool rt_signal_pending() { return sigint_pending || (terminate_pending && !rt.exiting); }

// --- failed writes --------------------------------------------------------------------

void rt_size_limit_fails_writes() {
  if (rt.size_limit_ignored) return;
  signal(SIGXFSZ, SIG_IGN);
  rt.size_limit_ignored = true;
}

void rt_closed_pipe_fails_writes() {
  if (rt.closed_pipe_ignored) return;
  signal(SIGPIPE, SIG_IGN);
  rt.closed_pipe_ignored = true;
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
  // Only the virtual clock is moved on; the real one passes by itself.
  if (time_is_virtual()) platform_busy_until(time_now_ns() + RT_BIOS_KEY_CALL_NS);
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
  terminate_pending = 0;
  rt.terminate_served = 0;
  rt.console_error = 0;
}

// --- console and BIOS video -----------------------------------------------------------

void bios_teletype(uint8_t byte, uint8_t) { std::fputc(byte, stderr); }

void bios_teletype_flush() { std::fflush(stderr); }

uint8_t bios_get_video_mode() { return display_is_open() ? 0x12 : 0x03; }

void bios_set_video_mode(uint8_t mode) {
  // Graphics modes are entered with a screen to show only; any other mode is text.
  if (mode == 0x12 || !display_is_open()) return;
  display_close();
  rt_terminate_as_quit(false);
}

bool bios_enter_graphics_mode(const uint8_t* screen, char* why, size_t why_size) {
  if (!display_open(screen, why, why_size)) return false;
  if (display_current()->terminate_closes) rt_terminate_as_quit(true);
  return true;
}

void rt_print(const char* text) {
  if ((std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) && rt.console_error == 0)
    rt.console_error = errno != 0 ? errno : EIO;
}

void rt_offer_setting(const char* words) { display_offer_setting(words); }
void rt_focus_edges(bool at_first, bool at_last) { display_focus_edges(at_first, at_last); }

}  // namespace pc
