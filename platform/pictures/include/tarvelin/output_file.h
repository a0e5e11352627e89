// SPDX-License-Identifier: GPL-2.0-or-later
// Files a program writes as its results, either whole or absent: a regular
// file (or a new one) is written to a temporary file beside it and renamed
// into place only when complete, through a symbolic link at the link's
// target; anything else named (a device such as /dev/full or /dev/stdout, a
// pipe) is written directly and never replaced or removed. A file replaced
// keeps its permissions and, where the caller may give it, its group. A
// write past the size limit or to a pipe nobody reads fails as any other.
#pragma once

#include <string>

namespace pc {

struct output_file {
  std::string path;  // as named, or a link's regular target
  std::string temp;  // the temporary file beside it, empty when written directly
  int fd = -1;       // open for writing; whoever writes takes it and closes it
};

// Opens the output for path. False with errno set when it cannot be made.
bool output_open(const std::string& path, output_file* out);

// Can the output for path be made? Tries the temporary file (and removes it
// again); a path written directly is only asked whether it may be written,
// since opening a pipe would wait for its reader. False with errno set.
bool output_can_make(const std::string& path);

// Renames the complete temporary file into place (after the writer closed
// it). False with errno set; the temporary file is gone either way.
bool output_commit(output_file* out);

// Removes the temporary file, if any: nothing of the output remains.
void output_discard(output_file* out);

// Do the two names lead to the same file, existing or not yet?
bool output_same_path(const std::string& a, const std::string& b);

// A text naming the file that path leads to, existing or not yet: equal for
// two names exactly when output_same_path holds, so that many names are
// compared through a table instead of pair by pair.
std::string output_identity(const std::string& path);

}  // namespace pc
