// SPDX-License-Identifier: GPL-2.0-or-later
// The run-time services the toolkit and the lesson use: console, exit with
// handlers, Ctrl-Break, termination requests, the file size limit and closed
// pipes (all the signals the platform handles), delay, keyboard, BIOS video
// mode and teletype.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// --- exit -------------------------------------------------------------------

using exit_handler = void (*)();

// Handlers run in reverse order of registration on every ordinary exit
// (rt_exit and the return from main).
void rt_atexit(exit_handler handler);
[[noreturn]] void rt_exit(int status);

// For a host that runs programs many times in one process (the fuzz targets):
// while a hook is set, handlers registered from then on are kept here, and
// rt_exit runs them and then calls the hook, which must not return (it
// throws or jumps back to the host). Null ends the interception.
using exit_hook = void (*)(int status);
void rt_intercept_exit(exit_hook hook);

// --- Ctrl-Break ---------------------------------------------------------------

// SIGINT, and Ctrl+C or Ctrl+Break in a window, reach this handler at the next
// safe point. Without one, Ctrl-Break ends the program with status 255.
void rt_set_ctrlbreak(exit_handler handler);
void rt_raise_ctrlbreak();    // a Ctrl-Break has happened (from input or signal)
void rt_service_ctrlbreak();  // at safe points

// --- termination request ---------------------------------------------------------

// SIGTERM and SIGHUP (a hangup) ask the program to end; both are served the same way.

// While on, a request ends the program as closing its window does: at the
// next safe point, through the exit handlers, with status 0. Entering the
// graphics mode turns it on for a display that asks for it, leaving it
// turns it off. A signal the program was
// started ignoring (nohup) or handling stays as it was; turning it off
// restores what was there.
void rt_terminate_as_quit(bool on);

// For a program that writes results (the recorder): from this call on, for
// the rest of the run, a request ends the program at the next safe point
// through the exit handlers with status, whatever display is open; its exit
// handlers learn of it from rt_termination_request and drop what is
// unfinished. A signal ignored at the start stays ignored.
void rt_terminate_with_status(int status);

// The name of the signal ("SIGTERM", "SIGHUP") of a request that is waiting
// or has been served, or null when none came.
const char* rt_termination_request();
void rt_service_terminate();  // at safe points

// A signal caught (SIGINT, SIGTERM, SIGHUP) is waiting for the next safe point.
bool rt_signal_pending();

// --- failed writes --------------------------------------------------------------------

// From the first call on, a write past the file size limit (ulimit -f) fails
// with EFBIG like any other failed write, instead of ending the program
// (SIGXFSZ) with its output half written. Whoever writes result files calls
// it before opening them (the platform's output files do).
void rt_size_limit_fails_writes();

// From the first call on, a write to a pipe whose reader has gone fails with
// EPIPE like any other failed write, instead of ending the program (SIGPIPE)
// without a word. The platform's output files call it, and a program whose
// standard output is a result (the recorder) calls it at its start.
void rt_closed_pipe_fails_writes();

// --- time -----------------------------------------------------------------------

// Waits ms milliseconds of the time source, delivering what falls due
// meanwhile: a safe point.
void rt_delay_ms(uint16_t ms);

// --- keyboard ---------------------------------------------------------------------

// Is a key waiting? Answers at once, at the cost of a BIOS keyboard call; a
// loop that asks again and again with nothing else to do is found idle and
// put to wait for input (interrupts.h).
bool rt_kbhit();
// Reads one key (DOS code: 13 Enter, 27 Esc, code page 437 bytes); waits for one.
uint8_t rt_getch();
void rt_key_push(uint8_t code);  // the safe points put keys here

// What a BIOS keyboard call (interrupt 16h) takes on the virtual clock: a few
// hundred processor cycles of a PC of the time.
constexpr uint32_t RT_BIOS_KEY_CALL_NS = 5000;

// --- console and BIOS video ---------------------------------------------------

// BIOS teletype output: the bytes go to the standard error stream unchanged.
void bios_teletype(uint8_t byte, uint8_t color);
void bios_teletype_flush();

// The BIOS video mode: 3 is the text mode; setting it closes graphics'
// display when one is open.
uint8_t bios_get_video_mode();
void bios_set_video_mode(uint8_t mode);
// Enters the graphics mode (12h): opens the display chosen, showing screen;
// on failure writes the cause into why and returns false. While it is open,
// a display that asks for it takes a termination request as its closing.
bool bios_enter_graphics_mode(const uint8_t* screen, char* why, size_t why_size);

// The console library's direct-video switch. Console text goes through the
// standard output either way; the switch is kept for the toolkit to save and
// restore.
extern int16_t rt_directvideo;

// Formatted console output without conversions: writes text to standard
// output. Text that could not be written (a full disk) makes the run's exit
// say so: the reason goes to the standard error stream, and an exit with
// status 0 ends with RT_STATUS_UNWRITTEN instead, as a help that was never
// shown is no success.
void rt_print(const char* text);

// What the program shows, as the words a new start takes to show it again
// (NAME=VALUE separated by '&'): a page offers them as a link; elsewhere
// nothing happens.
void rt_offer_setting(const char* words);
// Whether the program's keyboard focus stands on its first or last control,
// where a page lets Shift+Tab or Tab move on to its own controls.
void rt_focus_edges(bool at_first, bool at_last);

// The BSD sysexits code for an output that could not be written, as the
// recorder uses it.
constexpr int RT_STATUS_UNWRITTEN = 74;

}  // namespace pc
