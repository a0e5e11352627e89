// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures of the framebuffer as files: a PNG of one screen, and the
// recorder's animated GIF. A library of their own, so that only programs that
// write pictures link the image libraries.
#pragma once

#include <cstdint>

#include <tarvelin/display.h>

namespace pc {

// Writes the framebuffer as a 640 x 480 PNG with the 16-colour palette.
// Returns false (errno set) when the file cannot be written.
bool png_write_screen(const char* path, const uint8_t* screen);
// The same into an open file, which it closes; false (errno set) when any
// byte could not be written.
bool png_write_screen_to(int fd, const uint8_t* screen);

// Writes width x height pixels of 8-bit red, green, blue and alpha, row by
// row, as a PNG (pictures made from the screen, such as icons). Returns false
// (errno set) when the file cannot be written.
bool png_write_rgba(const char* path, const uint8_t* rgba, uint32_t width, uint32_t height);

// The animated GIF: the screen as it stood from the start, one frame per
// presented change, each shown for as long as the screen stood. A frame holds
// the box around the pixels that changed, the unchanged ones inside it
// transparent ("do not dispose" keeps the rest).

// Writes the header with the 16-colour palette into the open file, which
// gif_end closes, and takes `screen` as the first picture, shown from t_ns.
// False with errno-style text in gif_error() on failure.
bool gif_begin(int fd, const uint8_t* screen, uint64_t t_ns);
// The same into a file it creates (mode 0644 before the umask).
bool gif_begin(const char* path, const uint8_t* screen, uint64_t t_ns);

// A present at virtual time t_ns: the changed rectangles of the screen.
void gif_frame(const uint8_t* screen, const display_rect* changed, int count, uint64_t t_ns);

// Writes the last frame, shown until t_ns, and closes the file. Returns false
// when anything could not be written. A second call does nothing.
bool gif_end(uint64_t t_ns);

// Whether a GIF is being written (between gif_begin and gif_end).
bool gif_is_open();
// Why writing the GIF failed, as text (the error's message); "" before any
// failure.
const char* gif_error();

}  // namespace pc
