// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/picture_files.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>

namespace {

// Decodes PNG and GIF files into 640 x 480 pictures with libpng and giflib, and finds the GIF
// picture standing at a given time. Both readers refuse any other size, so a non-empty picture can
// be indexed as a full screen. read_gif_moments adds moments in order of start time, which the
// binary search in gif_at relies on.
constexpr int W = 640;
constexpr int H = 480;

}  // namespace

screen_rgb read_png_rgb(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  if (image.width != W || image.height != H) {
    // The begin call has allocated decoder state that the finish call would release, so leaving
    // between the two must free it.
    png_image_free(&image);
    return {};
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  screen_rgb screen(size_t(W) * H);
  for (size_t i = 0; i < screen.size(); ++i)
    screen[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
  return screen;
}

std::vector<gif_moment> read_gif_moments(const std::string& path, std::string* error) {
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (gif == nullptr) {
    *error = GifErrorString(code);
    return {};
  }
  std::vector<gif_moment> moments;
  if (DGifSlurp(gif) == GIF_ERROR) {
    *error = GifErrorString(gif->Error);
  } else if (gif->SWidth != W || gif->SHeight != H || gif->SColorMap == nullptr) {
    *error = "not a 640 x 480 GIF with a global palette";
  } else {
    const ColorMapObject* map = gif->SColorMap;
    screen_rgb canvas(size_t(W) * H, 0);
    uint32_t t_cs = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& frame = gif->SavedImages[i];
      GraphicsControlBlock gcb{};
      // A frame without a control block keeps these defaults: no pixel index counts as
      // transparent, and the delay is zero.
      gcb.TransparentColor = NO_TRANSPARENT_COLOR;
      DGifSavedExtensionToGCB(gif, i, &gcb);
      const GifImageDesc& d = frame.ImageDesc;
      if (d.Left + d.Width > W || d.Top + d.Height > H || d.Interlace || d.ColorMap != nullptr) {
        *error =
            "frame " + std::to_string(i) + " leaves the screen, is interlaced or has a palette";
        moments.clear();
        break;
      }
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
          const int c = frame.RasterBits[size_t(y) * d.Width + x];
          // A skipped pixel keeps what earlier frames left on the canvas.
          if (c == gcb.TransparentColor || c >= map->ColorCount) continue;
          const GifColorType& rgb = map->Colors[c];
          canvas[size_t(d.Top + y) * W + d.Left + x] =
              uint32_t(rgb.Red) << 16 | uint32_t(rgb.Green) << 8 | rgb.Blue;
        }
      moments.push_back({t_cs, uint32_t(gcb.DelayTime), canvas});
      // Delays of 10, 20 and 5 start the frames at 0, 10 and 30.
      t_cs += uint32_t(gcb.DelayTime);
    }
  }
  DGifCloseFile(gif, &code);
  return moments;
}

const screen_rgb* gif_at(const std::vector<gif_moment>& moments, uint32_t t_cs) {
  // The search finds the first moment starting after t_cs, so the one before it is standing: with
  // starts 0, 10 and 30, time 29 gives the second and 30 the third. The result points into moments
  // and lasts no longer than that vector's elements.
  const auto after =
      std::upper_bound(moments.begin(), moments.end(), t_cs,
                       [](uint32_t t, const gif_moment& m) { return t < m.start_cs; });
  return after == moments.begin() ? nullptr : &(after - 1)->screen;
}
