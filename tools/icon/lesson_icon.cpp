// Draws the program's icons from the lesson itself: the automatic lesson
// runs headless until its last scene has drawn the intensity curve, and a
// square around the slit, the screen and the curve becomes each icon.
//   lesson_icon DIRECTORY SIZE...   writes DIRECTORY/SIZE/beugung.png
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/display.h>
#include <tarvelin/headless.h>
#include <tarvelin/picture_writers.h>
#include <tarvelin/runtime.h>
#include "lesson/lesson.h"
#include "tools/icon/icon_scale.h"

namespace {

// Scene 4 of the automatic lesson, once its curve is complete (the moment
// of the README's picture).
constexpr uint64_t ICON_MOMENT_NS = 77000ull * 1000000;
// The last wavefronts, the observation screen and the curve's middle with
// its peak on the axis: right of the text panel and left of the axis label.
constexpr icon_crop ICON_CROP = {294, 92, 256};

struct icon_job {
  std::string directory;
  std::vector<uint32_t> sizes;
};

icon_job job;

void write_icons(void*) {
  for (uint32_t size : job.sizes) {
    const std::vector<uint8_t> rgba = icon_scale(pc::adapter_screen(), ICON_CROP, size);
    const std::string path = job.directory + "/" + std::to_string(size) + "/beugung.png";
    if (!pc::png_write_rgba(path.c_str(), rgba.data(), size, size)) {
      std::fprintf(stderr, "lesson_icon: cannot write %s: %s\n", path.c_str(),
                   std::strerror(errno));
      pc::rt_exit(1);
    }
  }
  pc::rt_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: lesson_icon DIRECTORY SIZE...\n");
    return 2;
  }
  job.directory = argv[1];
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    const unsigned long size = std::strtoul(argv[i], &end, 10);
    if (*end != '\0' || size == 0 || size > 1024) {
      std::fprintf(stderr, "lesson_icon: not an icon size: %s\n", argv[i]);
      return 2;
    }
    job.sizes.push_back(uint32_t(size));
  }
  pc::platform_use_headless_display();
  pc::headless_at(ICON_MOMENT_NS, write_icons, nullptr);
  const char* const args[] = {"beugung", "/a"};
  lesson_main(2, args);
  std::fprintf(stderr, "lesson_icon: the lesson ended before its last scene\n");
  return 1;
}
