#include "support/picture_files.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>

namespace {

constexpr int W = 640;
constexpr int H = 480;

}  // namespace

screen_pixels read_png_indices(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  if (image.width != W || image.height != H || !(image.format & PNG_FORMAT_FLAG_COLORMAP)) {
    png_image_free(&image);
    return {};
  }
  image.format = PNG_FORMAT_RGB_COLORMAP;
  screen_pixels indices(PNG_IMAGE_SIZE(image));
  std::vector<uint8_t> colormap(PNG_IMAGE_COLORMAP_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, indices.data(), 0, colormap.data())) return {};
  return indices;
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
  } else if (gif->SWidth != W || gif->SHeight != H) {
    *error = "not a 640 x 480 GIF";
  } else {
    screen_pixels canvas(size_t(W) * H, 0);
    uint32_t t_cs = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& frame = gif->SavedImages[i];
      GraphicsControlBlock gcb{};
      DGifSavedExtensionToGCB(gif, i, &gcb);
      const GifImageDesc& d = frame.ImageDesc;
      if (d.Left + d.Width > W || d.Top + d.Height > H || d.Interlace) {
        *error = "frame " + std::to_string(i) + " lies outside the screen or is interlaced";
        moments.clear();
        break;
      }
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
          const uint8_t c = frame.RasterBits[size_t(y) * d.Width + x];
          if (c != gcb.TransparentColor) canvas[size_t(d.Top + y) * W + d.Left + x] = c;
        }
      moments.push_back({t_cs, uint32_t(gcb.DelayTime), canvas});
      t_cs += uint32_t(gcb.DelayTime);
    }
  }
  DGifCloseFile(gif, &code);
  return moments;
}

const screen_pixels* gif_at(const std::vector<gif_moment>& moments, uint32_t t_cs) {
  const auto after =
      std::upper_bound(moments.begin(), moments.end(), t_cs,
                       [](uint32_t t, const gif_moment& m) { return t < m.start_cs; });
  return after == moments.begin() ? nullptr : &(after - 1)->screen;
}
