// SPDX-License-Identifier: GPL-2.0-or-later
#include "huge_buffer.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace pc {

huge_buffer huge_buffer_take(size_t bytes) {
  const size_t size = (bytes + HUGE_PAGE_BYTES - 1) / HUGE_PAGE_BYTES * HUGE_PAGE_BYTES;
  huge_buffer buffer(static_cast<uint8_t*>(std::aligned_alloc(HUGE_PAGE_BYTES, size)), &std::free);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only advice: where huge pages are off, the memory is the same.
  if (buffer) madvise(buffer.get(), size, MADV_HUGEPAGE);
#endif
  return buffer;
}

}  // namespace pc
