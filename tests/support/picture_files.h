// Reading back what the recorder wrote: PNG screens as palette indices, and
// an animated GIF composited frame by frame, through the image libraries'
// own decoders rather than our writers' idea of the formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 640 x 480 screen, one palette index a pixel.
using screen_pixels = std::vector<uint8_t>;

// The PNG's palette indices; empty when the file cannot be read.
screen_pixels read_png_indices(const std::string& path);

struct gif_moment {
  uint32_t start_cs;     // when the picture is first shown, hundredths from the start
  uint32_t delay_cs;     // how long it stands
  screen_pixels screen;  // the whole picture as shown then
};

// Every frame of the GIF composited onto the pictures before it, in order;
// empty with *error set when the file cannot be decoded.
std::vector<gif_moment> read_gif_moments(const std::string& path, std::string* error);

// The picture a viewer shows at t_cs (the last frame once the GIF has run out).
const screen_pixels* gif_at(const std::vector<gif_moment>& moments, uint32_t t_cs);
