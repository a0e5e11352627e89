// SPDX-License-Identifier: GPL-2.0-or-later
// Reading back what the recorder wrote, through the image libraries' own
// decoders rather than our writers' idea of the formats: PNG screens, and an
// animated GIF composited frame by frame, both as 0xRRGGBB a pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using screen_rgb = std::vector<uint32_t>;  // 640 x 480, row by row

// Empty when the file cannot be read or is not 640 x 480.
screen_rgb read_png_rgb(const std::string& path);

struct gif_moment {
  uint32_t start_cs;  // when the picture is first shown, hundredths from the start
  uint32_t delay_cs;  // how long it stands
  screen_rgb screen;  // the whole picture as shown then
};

// Every frame of the GIF composited onto the pictures before it, in order;
// empty with *error set when the file cannot be decoded.
std::vector<gif_moment> read_gif_moments(const std::string& path, std::string* error);

// The picture a viewer shows at t_cs (the last frame once the GIF has run
// out); null before the first frame.
const screen_rgb* gif_at(const std::vector<gif_moment>& moments, uint32_t t_cs);
