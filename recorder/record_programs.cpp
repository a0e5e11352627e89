// SPDX-License-Identifier: GPL-2.0-or-later
#include "record_programs.h"

#include <iterator>

#include "explorer.h"
#include "lesson.h"

namespace {

// Lookups hand out pointers into this table, which stay valid for the whole run because it has
// static storage.
constexpr record_program programs[] = {
    {"lesson", "beugung", lesson_main},
    {"explorer", "beugung-explorer", explorer_main},
};

}  // namespace

const record_program* record_find_program(const std::string& name) {
  for (const record_program& p : programs) {
    if (name == p.name) return &p;
  }
  return nullptr;
}

// Joins in table order, giving "lesson, explorer", with no separator before the first name.
std::string record_program_names() {
  std::string names;
  for (const record_program& p : programs) {
    if (!names.empty()) names += ", ";
    names += p.name;
  }
  return names;
}
