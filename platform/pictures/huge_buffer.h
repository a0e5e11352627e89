// SPDX-License-Identifier: GPL-2.0-or-later
// Memory for large working buffers that a program touches whole, such as the
// recorder's copies of the screen: in huge pages where the system gives
// them, so that first touching it costs a page fault, not hundreds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace pc {

constexpr size_t HUGE_PAGE_BYTES = size_t(2) << 20;

using huge_buffer = std::unique_ptr<uint8_t, decltype(&std::free)>;

// bytes of memory, not cleared, aligned to and rounded up to huge pages;
// empty when the memory cannot be had.
huge_buffer huge_buffer_take(size_t bytes);

}  // namespace pc
