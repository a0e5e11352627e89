// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder's command line: which program to run, what to feed it and
// what to write, all checked before the program starts so that a bad option
// writes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "record_programs.h"

constexpr const char RECORD_USAGE[] =
    "usage: beugung-record [--gif FILE] [--png MS:FILE]... [--click MS:X,Y]... "
    "[--key MS:CODE]... [--until MS] [--program NAME] [--help] [--version] [--] "
    "[PROGRAM ARGUMENTS]";

struct record_png {
  uint32_t ms;       // virtual time of the picture
  std::string file;  // where it goes
  bool written;      // set once the picture is on disk
};

struct record_click {
  uint32_t ms;   // virtual time of the press; the release follows 30 ms later
  int16_t x, y;  // screen pixel
};

struct record_key {
  uint32_t ms;   // virtual time from which the key waits
  uint8_t code;  // DOS key code
};

constexpr uint32_t RECORD_DEFAULT_UNTIL_MS = 300000;

struct record_options {
  const record_program* program = record_find_program(RECORD_DEFAULT_PROGRAM);  // what runs
  std::string gif;                              // the animated GIF, empty for none
  std::vector<record_png> pngs;                 // pictures at given times
  std::vector<record_click> clicks;             // left-button clicks
  std::vector<record_key> keys;                 // keys
  uint32_t until_ms = RECORD_DEFAULT_UNTIL_MS;  // a run still going then ends with status 3
  std::vector<std::string> program_args;        // as the program would get them on its own
  bool help = false;                            // --help: usage on standard output
  bool version = false;                         // --version: the versions on standard output
};

constexpr uint32_t RECORD_CLICK_HOLD_MS = 30;

// Fills options from argv[1..]; on a bad option returns false with a one-line
// reason in error.
bool record_parse(int argc, const char* const* argv, record_options* options, std::string* error);
