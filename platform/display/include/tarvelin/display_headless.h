// SPDX-License-Identifier: GPL-2.0-or-later
// The headless display itself: what it shows goes to a listener, what the
// program offers is kept. Its scripted input is the event time's
// (headless.h).
#pragma once

#include <cstdint>
#include <string>

#include <tarvelin/display.h>

namespace pc {

// Called after every present with the changed rectangles (the recorder's GIF).
using headless_present_listener = void (*)(const uint8_t* screen, const display_rect* changed,
                                           int count, uint64_t t_ns, void* context);
void headless_on_present(headless_present_listener listener, void* context);

// The words the program last offered for a link to what it shows.
const std::string& headless_offered_setting();

}  // namespace pc
