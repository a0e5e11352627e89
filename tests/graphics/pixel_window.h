// SPDX-License-Identifier: GPL-2.0-or-later
// Small shared pieces of the graphics tests.
#pragma once

#include <cstdint>
#include <string>

#include <tarvelin/graphics.h>

// The whole screen as viewport with world coordinates equal to screen pixels
// (y downwards), so that a test names the pixels it expects directly.
inline void world_is_screen() {
  gviewport(0, 0, 639, 479);
  gwindow(0.0f, 639.0f, 479.0f, 0.0f);
}

constexpr char MESSAGE_INIT[] = "\r\n\nTARVELIN: use ginit() to initialize TARVELIN\r\n\n";
