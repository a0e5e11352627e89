// SPDX-License-Identifier: GPL-2.0-or-later
// Shared test helpers: a fresh system for each test, and failure output that
// points at the wrong pixel. Each layer's test binary links the support of its
// own layer and those below it, and reset_everything resets just those.
#pragma once

#include <gtest/gtest.h>

#include "support/pixels.h"
#include "support/resets.h"

// Fixture: every test starts from reset_everything().
class fresh_system : public ::testing::Test {
 protected:
  void SetUp() override { reset_everything(); }
};

// Fixture: graphics started as the lesson starts them.
class graphics_on : public ::testing::Test {
 protected:
  void SetUp() override { start_graphics(); }
};
