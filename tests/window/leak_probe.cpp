// SPDX-License-Identifier: GPL-2.0-or-later
// The window opened and closed through the platform, then one allocation of
// our own dropped: run under the leak checker with the third-party
// suppressions, this must fail on exactly that leak.
#include <cstdio>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/display_window.h>

namespace {
char* volatile kept = nullptr;
}

int main() {
  pc::platform_use_window_display("leak_probe");
  char why[256] = "";
  if (!pc::display_open(pc::adapter_screen(), why, sizeof why)) {
    std::fprintf(stderr, "leak_probe: %s\n", why);
    return 2;
  }
  pc::display_close();
  kept = new char[77];
  kept = nullptr;
  return 0;
}
