// SPDX-License-Identifier: GPL-2.0-or-later
// The browser display: the page's canvas, in the Emscripten build only.
#pragma once

#include <tarvelin/display.h>

namespace pc {

extern const display_backend display_browser;

// Switches the whole platform to the page's display, the page as host (the
// link to what is shown, the focus leaving the picture, the languages its
// reader chose, for the catalogs) and the real clock. The page shows title
// (UTF-8) as its own unless it has its own in the language it shows.
void platform_use_browser_display(const char* title);

}  // namespace pc
