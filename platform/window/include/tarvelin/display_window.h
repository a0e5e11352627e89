// SPDX-License-Identifier: GPL-2.0-or-later
// The window display on SDL2, a library of its own: only a program shown to a
// person links it, and everything else builds without SDL.
#pragma once

#include <tarvelin/display.h>

namespace pc {

extern const display_backend display_window;

// Switches the whole platform to the window display and the real clock. The
// window shows title (UTF-8, copied) in its frame.
void platform_use_window_display(const char* title);

}  // namespace pc
