#include "platform/window_frame.h"

#include <algorithm>

#include "platform/adapter.h"

namespace pc {

namespace {

constexpr int32_t W = ADAPTER_SCREEN_WIDTH;
constexpr int32_t H = ADAPTER_SCREEN_HEIGHT;

// Floor division that stays right for positions left of or above the picture.
int32_t floor_div(int64_t a, int64_t b) { return int32_t(a >= 0 ? a / b : -((-a + b - 1) / b)); }

}  // namespace

window_frame window_frame_fit(int32_t window_w, int32_t window_h) {
  window_frame f{std::max(window_w, 1), std::max(window_h, 1), 0, 0, 0, 0};
  const int32_t scale = std::min(f.window_w / W, f.window_h / H);
  if (scale >= 1) {
    f.picture_w = W * scale;
    f.picture_h = H * scale;
  } else if (int64_t(f.window_w) * 3 <= int64_t(f.window_h) * 4) {
    f.picture_w = f.window_w;
    f.picture_h = std::max(f.window_w * 3 / 4, 1);
  } else {
    f.picture_h = f.window_h;
    f.picture_w = std::max(f.window_h * 4 / 3, 1);
  }
  f.left = (f.window_w - f.picture_w) / 2;
  f.top = (f.window_h - f.picture_h) / 2;
  return f;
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

}  // namespace pc
