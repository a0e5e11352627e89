// SPDX-License-Identifier: GPL-2.0-or-later
// The 16 colour registers as the VGA's DAC holds them: 6 bits per channel,
// widened to 8 bits for everything that shows or writes the picture.
#include <cstring>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include "adapter_internal.h"

namespace pc {

namespace {

constexpr uint32_t EGA_DEFAULT[ADAPTER_COLORS] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The DAC's 6-bit value 63 must become 255, so the top bits repeat below.
uint32_t widen(int16_t six_bits) {
  const uint32_t v = uint32_t(six_bits) & 0x3F;
  return v << 2 | v >> 4;
}

}  // namespace

uint32_t adapter_palette_rgb[ADAPTER_COLORS] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void setrgbpalette(int16_t colornum, int16_t red, int16_t green, int16_t blue) {
  if (!adapter_drawing_allowed()) return;
  if (colornum < 0 || colornum >= ADAPTER_COLORS) {
    adapter_set_error(ADAPTER_ERR_GENERIC);
    return;
  }
  const uint32_t rgb = widen(red) << 16 | widen(green) << 8 | widen(blue);
  if (adapter_palette_rgb[colornum] == rgb) return;
  adapter_palette_rgb[colornum] = rgb;
  // Every pixel of that colour looks different now, wherever it is.
  display_mark_colours();
}

void adapter_palette_defaults() {
  if (std::memcmp(adapter_palette_rgb, EGA_DEFAULT, sizeof EGA_DEFAULT) == 0) return;
  std::memcpy(adapter_palette_rgb, EGA_DEFAULT, sizeof EGA_DEFAULT);
  display_mark_colours();
}

}  // namespace pc
