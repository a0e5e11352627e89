// SPDX-License-Identifier: GPL-2.0-or-later
// The textbook Bresenham walk from (x1, y1) to (x2, y2), both ends included,
// as the plain models of the line tests take it: visit(i, x, y) for step i.
#pragma once

#include <cstdlib>

template <typename Visit>
void bresenham_walk(int x1, int y1, int x2, int y2, Visit visit) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx - dy, x = x1, y = y1;
  for (int i = 0;; ++i) {
    visit(i, x, y);
    if (x == x2 && y == y2) return;
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}
