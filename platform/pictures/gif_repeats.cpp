// SPDX-License-Identifier: GPL-2.0-or-later
// The lesson's scenes animate in cycles: of its 464 frames, 255 repeat an
// earlier frame pixel for pixel, half of all the pixels coded, each within
// the last 21 frames coded. Coding costs about a nanosecond a pixel; finding
// a repeat, a hash at memory speed and one comparison.
#include "gif_repeats.h"

#include <cstring>

#include "huge_buffer.h"

namespace pc {

namespace {

// Small images cost less to code than to look up and keep; large ones are
// a scene's change or a new panel, seldom the same twice.
constexpr size_t LEAST_PIXELS = 4096;
constexpr size_t MOST_PIXELS = 65536;
// Images kept, each slot used again in turn.
constexpr int SLOTS = 32;

struct kept_image {
  bool used = false;
  uint64_t hash = 0;
  size_t count = 0;  // pixels, kept in the slot's part of the arena
  std::vector<uint8_t> codes;
};

// The slots' pixels lie in one arena of a huge page, taken once: keeping
// fresh pixels in 512 small pages cost more page faults than copying them.
constexpr size_t ARENA_BYTES = SLOTS * MOST_PIXELS;
static_assert(ARENA_BYTES == HUGE_PAGE_BYTES, "one huge page");

struct repeat_state {
  kept_image slot[SLOTS];
  int next = 0;  // the slot the next image takes: the one kept longest
  huge_buffer arena{nullptr, &std::free};
  bool no_arena = false;  // it could not be had: nothing is kept
};

repeat_state r;

uint8_t* slot_pixels(int k) {
  if (!r.arena && !r.no_arena) {
    r.arena = huge_buffer_take(ARENA_BYTES);
    r.no_arena = !r.arena;
  }
  return r.arena ? r.arena.get() + size_t(k) * MOST_PIXELS : nullptr;
}

// Four independent lanes, so that the multiplications do not wait on each
// other; equal pixels give equal hashes, which is all a look-up needs.
uint64_t hash_of(const uint8_t* p, size_t n) {
  constexpr uint64_t K = 0x9E3779B97F4A7C15u;
  uint64_t h[4] = {n, n ^ 1, n ^ 2, n ^ 3};
  size_t i = 0;
  for (; i + 32 <= n; i += 32)
    for (int j = 0; j < 4; ++j) {
      uint64_t word;
      std::memcpy(&word, p + i + 8 * j, 8);
      h[j] = (h[j] ^ word) * K;
    }
  for (; i < n; ++i) h[0] = (h[0] ^ p[i]) * K;
  return (h[0] ^ h[1] >> 7) * K ^ (h[2] ^ h[3] >> 13);
}

}  // namespace

const std::vector<uint8_t>* gif_repeat_find(const uint8_t* pixels, size_t count, uint64_t* hash) {
  *hash = 0;
  if (count < LEAST_PIXELS || count > MOST_PIXELS) return nullptr;
  *hash = hash_of(pixels, count);
  for (int k = 1; k <= SLOTS; ++k) {  // the newest first: repeats come soon
    const int at = (r.next - k + SLOTS) % SLOTS;
    const kept_image& s = r.slot[at];
    if (s.used && s.hash == *hash && s.count == count &&
        std::memcmp(slot_pixels(at), pixels, count) == 0)
      return &s.codes;
  }
  return nullptr;
}

void gif_repeat_keep(uint64_t hash, const uint8_t* pixels, size_t count, const uint8_t* codes,
                     size_t code_bytes) {
  if (count < LEAST_PIXELS || count > MOST_PIXELS) return;
  uint8_t* const to = slot_pixels(r.next);
  if (to == nullptr) return;
  kept_image& s = r.slot[r.next];
  s.used = true;
  s.hash = hash;
  s.count = count;
  std::memcpy(to, pixels, count);
  s.codes.assign(codes, codes + code_bytes);
  r.next = (r.next + 1) % SLOTS;
}

void gif_repeat_forget() {
  for (kept_image& s : r.slot) s.used = false;
  r.next = 0;
}

}  // namespace pc
