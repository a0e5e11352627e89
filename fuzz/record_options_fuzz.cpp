// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder's command line from random bytes: the input split at zero
// bytes into arguments. Parsing must never crash, and what it accepts must be
// what the recorder can run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "record_options.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "fuzz: accepted %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"beugung-record"};
  std::string arg;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += char(data[i]);
    }
  }
  args.push_back(arg);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  record_options options;
  std::string error;
  if (!record_parse(int(args.size()), argv.data(), &options, &error)) {
    if (error.empty()) broken("no reason");
    return 0;
  }
  if (options.program == nullptr) broken("no program");
  for (const record_click& c : options.clicks) {
    if (c.x < 0 || c.x > 639 || c.y < 0 || c.y > 479) broken("a click off the screen");
  }
  for (const record_png& p : options.pngs) {
    if (p.file.empty()) broken("a picture without a file");
    if (p.ms > options.until_ms) broken("a picture after the end of the run");
  }
  return 0;
}
