// SPDX-License-Identifier: GPL-2.0-or-later
// A lesson page on the TARVELIN toolkit: a bevelled panel with a text and
// two buttons. A click on one of them is shown in the panel; "EXIT", Esc or
// closing the window ends the page.
#pragma once

#include <cstdint>

// The page as a program: call it once the display is chosen. Returns the
// exit status of a normal end.
int lesson_page_main(int argc, const char* const* argv);

// The page's buttons, for drivers that click them.
enum class page_button : uint8_t { red, blue, exit };

// The screen pixel at the middle of a button (only while the page runs).
void page_button_centre(page_button which, int16_t* x, int16_t* y);

// The label of the button clicked last; null before the first click.
const char* page_last_choice();
