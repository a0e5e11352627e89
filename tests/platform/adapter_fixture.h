// SPDX-License-Identifier: GPL-2.0-or-later
// The adapter's tests start graphics directly on the adapter, without the
// toolkit, on a light grey screen so that both black and white show.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <tarvelin/display.h>
#include "adapter_internal.h"
#include "support/test_support.h"

class adapter_on : public fresh_system {
 protected:
  void SetUp() override {
    fresh_system::SetUp();
    pc::registerfardriver(pc::adapter_vga_driver);
    int16_t driver = pc::DETECT, mode = 0;
    pc::initgraph(&driver, &mode, "");
    ASSERT_EQ(pc::graphresult(), pc::ADAPTER_OK);
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 7);
    pc::bar(0, 0, 639, 479);
    pc::setfillstyle(pc::ADAPTER_FILL_SOLID, 15);
  }
};

// The bounding box of what the display was told changed while draw ran
// ({0, 0, -1, -1} when nothing was reported).
pc::display_rect marked_by(const std::function<void()>& draw);

// Every rectangle the display was told changed while draw ran, as it keeps
// them (touching ones merged).
std::vector<pc::display_rect> marks_of(const std::function<void()>& draw);
