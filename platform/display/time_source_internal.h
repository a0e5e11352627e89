// SPDX-License-Identifier: GPL-2.0-or-later
// The time source's reset, so that one process can run many tests.
#pragma once

namespace pc {

void time_reset();  // the time source, again at 0

}  // namespace pc
