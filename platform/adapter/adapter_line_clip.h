// SPDX-License-Identifier: GPL-2.0-or-later
// A line's walk and its clip to a box, apart from any drawing.
//
// A line is clipped once: the steps of its walk that can light a pixel inside
// the box are found from its equation, with no walk and no test per pixel.
// The steps are those of the whole line, so a clipped line lights exactly the
// pixels inside that the whole line would.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "adapter_internal.h"

namespace pc {

// A line's walk: step i lies at major coordinate m0 + i * m_step and minor
// coordinate n0 + n_step * minor_at(i); the minor offset is the Bresenham
// walk's, whose ties go to the lower offset.
struct line_walk {
  bool steep;          // the major axis is y
  int m0, n0;          // start point, major and minor
  int m_step, n_step;  // +1 or -1
  int64_t major_len;   // steps after the first
  int64_t minor_len;
};

// The walk from (x1, y1) to (x2, y2), both included.
inline line_walk line_walk_of(int x1, int y1, int x2, int y2) {
  line_walk l{};
  l.steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  const int xs[2] = {x1, x2}, ys[2] = {y1, y2};
  const int* major = l.steep ? ys : xs;
  const int* minor = l.steep ? xs : ys;
  l.m0 = major[0];
  l.n0 = minor[0];
  l.m_step = major[1] >= major[0] ? 1 : -1;
  l.n_step = minor[1] >= minor[0] ? 1 : -1;
  l.major_len = std::abs(int64_t(major[1]) - major[0]);
  l.minor_len = std::abs(int64_t(minor[1]) - minor[0]);
  return l;
}

inline int64_t minor_at(const line_walk& l, int64_t i) {
  if (l.major_len == 0) return 0;
  return (2 * i * l.minor_len + l.major_len - 1) / (2 * l.major_len);
}

// The part of a line that a box lets through. Each step is widened by w
// pixels to either side across the major axis (w = 1: a thick line).
struct line_clip {
  line_walk walk;
  int64_t first, last;  // the steps with some pixel inside the box
  // Among those, the steps whose every pixel is inside; inner_first >
  // inner_last when there are none.
  int64_t inner_first, inner_last;
  // The clipped end points: the centres of steps first and last (when
  // widened, a centre may itself lie just outside the box).
  int x1, y1, x2, y2;
};

// The clip of the line from (x1, y1) to (x2, y2) to the box; nothing when no
// pixel of it is inside.
std::optional<line_clip> clip_line(int x1, int y1, int x2, int y2, const adapter_clip_box& box,
                                   int w);

}  // namespace pc
