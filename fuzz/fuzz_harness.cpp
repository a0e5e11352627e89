// SPDX-License-Identifier: GPL-2.0-or-later
#include "fuzz_harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <tarvelin/graphics.h>
#include <tarvelin/interrupts.h>
#include <tarvelin/runtime.h>
#include "buttons_internal.h"
#include "support/resets.h"

namespace {

struct program_exit {
  int status;
};

[[noreturn]] void throw_exit(int status) { throw program_exit{status}; }

std::string messages;

// The fatal messages as the toolkit documents them; the three-piece ones by
// their fixed beginning.
constexpr const char* FATAL_MESSAGES[] = {
    "\r\n\nTARVELIN version mismatch\r\n\n",
    "\r\n\nTARVELIN: use ginit() to initialize TARVELIN\r\n\n",
    "\r\n\nTARVELIN: illegal viewport\r\n\n",
    "\r\n\nTARVELIN: Image outside of viewport in ",
    "\r\n\nTARVELIN: NULL pointer passed to ",
    "\r\n\nTARVELIN: image area is too big in ",
    "\r\n\nTARVELIN: mouse driver not active or not available\r\n\n",
    "\r\n\nTARVELIN: call button_init() to enable button machinery\r\n\n",
    "\r\n\nTARVELIN: unable to allocate memory for button\r\n\n",
    "\r\n\nTARVELIN: too many buttons\r\n\n",
    "\r\n\nTARVELIN: invalid button coordinates\r\n\n",
    "\r\n\nTARVELIN: invalid button handle\r\n\n",
    "\r\n\nTARVELIN: cannot define new buttons while frozen!\r\n\n",
    "\r\n\nTARVELIN: button stack overflow - increase stack_size in button_init()!\r\n\n",
    ("\r\n\nTARVELIN: Ctrl-Break pressed!!!\r\nThe mouse handler that was installed by "
     "mouse_defevent() has been removed.\r\n\n"),
};

// Reported without ending the program.
constexpr const char* REPORTS[] = {
    "\r\n\nTARVELIN: buffer_size in call to button_init() too small\r\n\n",
    "\r\n\nTARVELIN: button stack overflow - increase stack_size in button_init()!\r\n\n",
};

bool starts_with(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The last message: from the last frame that opens one.
std::string last_message() {
  const size_t at = messages.rfind("\r\n\nTARVELIN");
  return at == std::string::npos ? messages : messages.substr(at);
}

[[noreturn]] void wrong_end(int status, const char* why) {
  std::fprintf(stderr, "fuzz: the run ended with status %d: %s; messages: \"", status, why);
  for (char c : messages)
    std::fputs(c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c).c_str(), stderr);
  std::fputs("\"\n", stderr);
  std::abort();
}

// Strips one report that lets the program go on from the front of text: the
// button machinery's, or the adapter's own error text framed as the
// toolkit's messages are (a pending graphics error after a viewport change).
bool strip_report(std::string& text) {
  for (const char* report : REPORTS) {
    if (starts_with(text, report)) {
      text.erase(0, std::char_traits<char>::length(report));
      return true;
    }
  }
  if (!starts_with(text, "\r\n\n") || starts_with(text, "\r\n\nTARVELIN")) return false;
  const size_t close = text.find("\r\n\n", 3);
  if (close == std::string::npos) return false;
  text.erase(0, close + 3);
  return true;
}

void check_end(int status) {
  std::string rest = messages;
  if (status == 0) {
    while (!rest.empty() && strip_report(rest)) {
    }
    if (!rest.empty()) wrong_end(status, "a normal end after a message");
    return;
  }
  if (status != 255) wrong_end(status, "not a status the toolkit ends with");
  // ginit ends with the adapter's own error text when graphics cannot start.
  while (!rest.empty() && strip_report(rest)) {
  }
  if (rest.empty()) return;
  const std::string last = last_message();
  for (const char* fatal : FATAL_MESSAGES) {
    if (starts_with(last, fatal) && last.size() >= 3 &&
        last.compare(last.size() - 3, 3, "\r\n\n") == 0)
      return;
  }
  wrong_end(status, "no documented fatal message before it");
}

[[noreturn]] void broken(const char* what, int step) {
  std::fprintf(stderr, "fuzz: after step %d: %s (hot %d, armed %d, read %d, write %d)\n", step,
               what, button_data.hot, button_data.armed, button_data.read_index,
               button_data.write_index);
  std::abort();
}

bool guard_intact(const uint8_t* at) {
  uint16_t word;
  std::memcpy(&word, at, sizeof word);
  return word == BUTTON_GUARD_WORD;
}

bool names_a_button(int16_t index) {
  if (index == -1) return true;
  return index >= 0 && index < button_data.count &&
         (button_data.table[index].status & BUTTON_IN_USE) != 0;
}

}  // namespace

void fuzz_check_buttons(int step) {
  const button_machinery& b = button_data;
  if (b.read_index < 0 || b.read_index >= BUTTON_QUEUE_SIZE || b.write_index < 0 ||
      b.write_index >= BUTTON_QUEUE_SIZE)
    broken("a queue index outside the ring", step);
  const int queued = (b.write_index - b.read_index + BUTTON_QUEUE_SIZE) % BUTTON_QUEUE_SIZE;
  if (queued > BUTTON_QUEUE_SIZE - 1) broken("more than 49 events queued", step);
  if (!names_a_button(b.hot)) broken("the hot button is not a button in use", step);
  if (!names_a_button(b.armed)) broken("the armed button is not a button in use", step);
  if (b.stack != nullptr && !guard_intact(b.stack)) broken("the event stack's guard word", step);
  if (b.buffer != nullptr && !guard_intact(b.buffer + b.buffer_size))
    broken("the scratch buffer's guard word", step);
}

// Takes the place of the toolkit's own, which would write to the standard
// error stream for every input.
void _gmessage(const char* text) { messages += text; }

void fuzz_run(fuzz_program program, fuzz_input& in) {
  reset_everything();
  // A fatal error at interrupt time leaves the run with interrupts held, as
  // the process would have ended there; the next run starts with them on.
  pc::interrupts_restore(0);
  messages.clear();
  pc::rt_intercept_exit(throw_exit);
  try {
    program(in);
    pc::rt_exit(0);
  } catch (const program_exit& end) {
    check_end(end.status);
  }
  pc::rt_intercept_exit(nullptr);
  reset_everything();
}
