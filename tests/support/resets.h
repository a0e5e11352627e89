// SPDX-License-Identifier: GPL-2.0-or-later
// Putting the layers back to their state at program start, one layer at a
// time. A binary may call the reset of its own layer and those below only.
#pragma once

// Time, timer, mouse driver, display, keyboard and the adapter.
void reset_platform();

// gstate.
void reset_graphics();

// The mouse layer, the buttons, the clock and the timers.
void reset_interaction();

// The lesson's scene state and mode.
void reset_lesson();

// Every layer this test binary tests, bottom up.
void reset_everything();

// reset_everything, then ginit as the lesson does (headless display, virtual
// clock). Graphics tests and above.
void start_graphics();
