// SPDX-License-Identifier: GPL-2.0-or-later
// Built into each test binary with BEUGUNG_TEST_LAYER naming its layer, so
// that a binary resets (and links) only its layer and those below.
#include "support/resets.h"

#define BEUGUNG_LAYER_PLATFORM 1
#define BEUGUNG_LAYER_GRAPHICS 2
#define BEUGUNG_LAYER_INTERACTION 3
#define BEUGUNG_LAYER_LESSON 4

#ifndef BEUGUNG_TEST_LAYER
#error "BEUGUNG_TEST_LAYER names the layer of the test binary"
#endif

void reset_everything() {
  reset_platform();
#if BEUGUNG_TEST_LAYER >= BEUGUNG_LAYER_GRAPHICS
  reset_graphics();
#endif
#if BEUGUNG_TEST_LAYER >= BEUGUNG_LAYER_INTERACTION
  reset_interaction();
#endif
#if BEUGUNG_TEST_LAYER >= BEUGUNG_LAYER_LESSON
  reset_lesson();
#endif
}
