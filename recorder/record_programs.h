// SPDX-License-Identifier: GPL-2.0-or-later
// The programs the recorder can run: any program of the toolkit that has an
// entry taking its command line, as its own main calls it once the display
// is chosen.
#pragma once

#include <string>

using program_entry = int (*)(int argc, const char* const* argv);

struct record_program {
  const char* name;     // as --program names it
  const char* command;  // the program's own name, its argv[0]
  program_entry entry;  // returns the exit status of a normal end
};

// The program run without --program.
constexpr const char RECORD_DEFAULT_PROGRAM[] = "lesson";

// The entry called name; null when there is none.
const record_program* record_find_program(const std::string& name);

// Every name, comma-separated, for messages and the help.
std::string record_program_names();
