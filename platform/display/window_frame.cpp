// SPDX-License-Identifier: GPL-2.0-or-later
#include <tarvelin/window_frame.h>

#include <algorithm>

namespace pc {

namespace {

constexpr int32_t W = DISPLAY_WIDTH;
constexpr int32_t H = DISPLAY_HEIGHT;

// Floor division that stays right for positions left of or above the picture.
int32_t floor_div(int64_t a, int64_t b) { return int32_t(a >= 0 ? a / b : -((-a + b - 1) / b)); }

int32_t ceil_div(int64_t a, int64_t b) { return int32_t((a + b - 1) / b); }

}  // namespace

window_frame window_frame_fit(int32_t window_w, int32_t window_h, bool fills_screen) {
  window_frame f;
  f.window_w = std::max(window_w, 1);
  f.window_h = std::max(window_h, 1);
  // The largest 4:3 picture that fits.
  if (int64_t(f.window_w) * 3 <= int64_t(f.window_h) * 4) {
    f.picture_w = f.window_w;
    f.picture_h = std::max(f.window_w * 3 / 4, 1);
  } else {
    f.picture_h = f.window_h;
    f.picture_w = std::max(f.window_h * 4 / 3, 1);
  }
  const int32_t whole = std::min(f.window_w / W, f.window_h / H);
  // whole >= 0.85 times the fitting scale, kept in integers.
  const bool close_enough = int64_t(whole) * W * 100 >= int64_t(f.picture_w) * 85;
  if (whole >= 1 && (whole * W == f.picture_w || (!fills_screen && close_enough))) {
    f.picture_w = W * whole;
    f.picture_h = H * whole;
    f.whole_scale = whole;
  } else {
    f.whole_scale = 0;
  }
  f.left = (f.window_w - f.picture_w) / 2;
  f.top = (f.window_h - f.picture_h) / 2;
  return f;
}

void window_frame_opening_size(int32_t screen_w, int32_t screen_h, int32_t* window_w,
                               int32_t* window_h) {
  const window_frame f = window_frame_fit(std::max(screen_w, W), std::max(screen_h, H), false);
  *window_w = f.picture_w;
  *window_h = f.picture_h;
}

// Reducing the picture enlarged to the next whole multiple by area gives each
// window pixel the screen pixels in the share of its area that each covers;
// the multiple cancels out, so the shares come from the screen pixels
// directly. In ticks: window pixel i spans [i * S, (i + 1) * S), screen pixel
// s spans [s * P, (s + 1) * P).
void window_frame_axis_build(int32_t screen_length, int32_t picture_length,
                             window_frame_axis* axis) {
  const int64_t S = screen_length, P = std::max(picture_length, 1);
  *axis = window_frame_axis{};
  axis->first.resize(size_t(P));
  axis->count.resize(size_t(P));
  axis->offset.resize(size_t(P));
  for (int64_t i = 0; i < P; ++i) {
    const int64_t from = i * S, to = (i + 1) * S;
    const int32_t s0 = int32_t(from / P), s1 = ceil_div(to, P) - 1;
    axis->first[size_t(i)] = int16_t(s0);
    axis->count[size_t(i)] = int16_t(s1 - s0 + 1);
    axis->offset[size_t(i)] = int32_t(axis->weight.size());
    axis->most_taps = std::max(axis->most_taps, s1 - s0 + 1);
    // Rounding the running sum keeps the shares adding up to exactly one.
    int64_t covered = 0;
    uint32_t given = 0;
    for (int32_t s = s0; s <= s1; ++s) {
      covered += std::min(to, (s + 1) * P) - std::max(from, s * P);
      const uint32_t upto = uint32_t((2 * covered * WINDOW_FRAME_WEIGHT_ONE + S) / (2 * S));
      axis->weight.push_back(uint16_t(upto - given));
      given = upto;
    }
  }
}

void window_frame_cover_columns(const window_frame& f, int32_t x0, int32_t x1, int32_t* first,
                                int32_t* last) {
  *first = f.left + int32_t(int64_t(x0) * f.picture_w / W);
  *last = f.left + ceil_div(int64_t(x1 + 1) * f.picture_w, W) - 1;
}

void window_frame_cover_rows(const window_frame& f, int32_t y0, int32_t y1, int32_t* first,
                             int32_t* last) {
  *first = f.top + int32_t(int64_t(y0) * f.picture_h / H);
  *last = f.top + ceil_div(int64_t(y1 + 1) * f.picture_h, H) - 1;
}

// Window column X shows screen column floor(X * 640 / picture_w), so column x
// starts at the first X with X * 640 >= x * picture_w.
int32_t window_frame_column(const window_frame& f, int32_t x) {
  return f.left + int32_t((int64_t(x) * f.picture_w + W - 1) / W);
}

int32_t window_frame_row(const window_frame& f, int32_t y) {
  return f.top + int32_t((int64_t(y) * f.picture_h + H - 1) / H);
}

int16_t window_frame_screen_x(const window_frame& f, int32_t window_x) {
  return int16_t(std::clamp(floor_div(int64_t(window_x - f.left) * W, f.picture_w), 0, W - 1));
}

int16_t window_frame_screen_y(const window_frame& f, int32_t window_y) {
  return int16_t(std::clamp(floor_div(int64_t(window_y - f.top) * H, f.picture_h), 0, H - 1));
}

void window_frame_window_pos(const window_frame& f, int16_t x, int16_t y, int32_t* window_x,
                             int32_t* window_y) {
  const int32_t x0 = window_frame_column(f, x), x1 = window_frame_column(f, x + 1);
  const int32_t y0 = window_frame_row(f, y), y1 = window_frame_row(f, y + 1);
  // A screen pixel that a shrunken picture skips has an empty block: its start.
  *window_x = x1 > x0 ? (x0 + x1 - 1) / 2 : x0;
  *window_y = y1 > y0 ? (y0 + y1 - 1) / 2 : y0;
}

void window_frame_compose_row(const uint8_t* screen, int16_t y, int16_t x0, int16_t x1,
                              const display_pointer& p, uint8_t* out) {
  const uint8_t* row = screen + int32_t(y) * W;
  std::copy(row + x0, row + x1 + 1, out);
  if (!p.visible) return;
  const int32_t top = p.y - p.hot_y, left = p.x - p.hot_x;
  const int32_t r = y - top;
  if (r < 0 || r > 15) return;
  const int32_t from = std::max<int32_t>(x0, left), to = std::min<int32_t>(x1, left + 15);
  for (int32_t x = from; x <= to; ++x) {
    const uint16_t bit = uint16_t(0x8000u >> (x - left));
    const bool and_bit = (p.screen_mask[r] & bit) != 0, xor_bit = (p.cursor_mask[r] & bit) != 0;
    uint8_t& px = out[x - x0];
    // The 4-bit index stands for the plane bits the driver would combine.
    px = uint8_t(((and_bit ? px : 0) ^ (xor_bit ? 15 : 0)) & 15);
  }
}

void window_frame_mix_block(const window_frame_axis& columns, const window_frame_axis& rows,
                            const uint8_t* indices, int32_t sx0, int32_t sy0, int32_t stride,
                            const uint32_t* palette, int32_t c0, int32_t c1, int32_t r0, int32_t r1,
                            uint32_t* out, int32_t out_pitch) {
  if (c0 > c1 || r0 > r1) return;
  const int32_t width = c1 - c0 + 1;
  // Screen rows mixed horizontally, three channel sums per window column,
  // kept in a ring: each window row needs only the few rows it covers, and
  // the next window row starts at or after the same screen row.
  const int32_t ring = std::max(rows.most_taps, 1);
  std::vector<uint32_t> mixed(size_t(ring) * size_t(width) * 3);
  std::vector<int32_t> held(size_t(ring), -1);
  auto mixed_row = [&](int32_t sy) -> const uint32_t* {
    uint32_t* sums = mixed.data() + size_t(sy % ring) * size_t(width) * 3;
    if (held[size_t(sy % ring)] == sy) return sums;
    held[size_t(sy % ring)] = sy;
    const uint8_t* row = indices + int64_t(sy - sy0) * stride - sx0;
    for (int32_t c = c0; c <= c1; ++c) {
      uint32_t r = 0, g = 0, b = 0;
      const int32_t first = columns.first[size_t(c)], n = columns.count[size_t(c)];
      const uint16_t* w = columns.weight.data() + columns.offset[size_t(c)];
      for (int32_t k = 0; k < n; ++k) {
        const uint32_t rgb = palette[row[first + k] & 15];
        r += w[k] * (rgb >> 16 & 255);
        g += w[k] * (rgb >> 8 & 255);
        b += w[k] * (rgb & 255);
      }
      uint32_t* cell = sums + size_t(c - c0) * 3;
      cell[0] = r;
      cell[1] = g;
      cell[2] = b;
    }
    return sums;
  };
  constexpr uint32_t ONE = WINDOW_FRAME_WEIGHT_ONE * WINDOW_FRAME_WEIGHT_ONE;
  std::vector<uint32_t> acc(size_t(width) * 3);
  for (int32_t r = r0; r <= r1; ++r) {
    std::fill(acc.begin(), acc.end(), ONE / 2);  // rounds to nearest
    const int32_t first = rows.first[size_t(r)], n = rows.count[size_t(r)];
    const uint16_t* w = rows.weight.data() + rows.offset[size_t(r)];
    for (int32_t k = 0; k < n; ++k) {
      if (w[k] == 0) continue;
      const uint32_t* sums = mixed_row(first + k);
      for (size_t i = 0; i < acc.size(); ++i) acc[i] += w[k] * sums[i];
    }
    uint32_t* line = out + int64_t(r - r0) * out_pitch;
    for (int32_t c = 0; c < width; ++c) {
      const uint32_t* cell = acc.data() + size_t(c) * 3;
      line[c] = (cell[0] / ONE) << 16 | (cell[1] / ONE) << 8 | cell[2] / ONE;
    }
  }
}

}  // namespace pc
