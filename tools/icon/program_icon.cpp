// SPDX-License-Identifier: GPL-2.0-or-later
// Draws a program's icons from the program itself: it runs headless on the
// virtual clock until its screen shows what the icon is to show, and a square
// of that screen becomes each icon.
//   program_icon PROGRAM DIRECTORY SIZE...   writes DIRECTORY/SIZE/NAME.png
// PROGRAM is lesson (NAME beugung) or explorer (NAME beugung-explorer).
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

#include "explorer.h"
#include "icon_scale.h"
#include "lesson.h"

namespace {

constexpr uint64_t NS_PER_MS = 1000000;

struct icon_source {
  const char* program;  // as the command line names it
  const char* name;     // the icon's file name without .png
  int (*entry)(int argc, const char* const* argv);
  const char* argument;  // the program's one argument, or null
  uint64_t moment_ms;    // when the screen shows the picture
  icon_crop crop;
};

constexpr icon_source SOURCES[] = {
    // Scene 4 of the automatic lesson once its curve is complete (the moment
    // of the README's picture): the last wavefronts, the observation screen
    // and the curve's middle with its peak on the axis, right of the text
    // panel and left of the axis label.
    {"lesson", "beugung", lesson_main, "/a", 77000, {294, 92, 256}},
    // The explorer as it starts: the central maximum and the first side
    // maxima of its plot below the legend, and the fringes on its screen.
    {"explorer", "beugung-explorer", explorer_main, nullptr, 1000, {200, 54, 240}},
};

struct icon_job {
  const icon_source* source = nullptr;
  std::string directory;
  std::vector<uint32_t> sizes;
};

icon_job job;

void write_icons(void*) {
  for (uint32_t size : job.sizes) {
    const std::vector<uint8_t> rgba = icon_scale(pc::adapter_screen(), job.source->crop, size);
    const std::string path =
        job.directory + "/" + std::to_string(size) + "/" + job.source->name + ".png";
    if (!pc::png_write_rgba(path.c_str(), rgba.data(), size, size)) {
      std::fprintf(stderr, "program_icon: cannot write %s: %s\n", path.c_str(),
                   std::strerror(errno));
      pc::rt_exit(1);
    }
  }
  pc::rt_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: program_icon PROGRAM DIRECTORY SIZE...\n");
    return 2;
  }
  for (const icon_source& s : SOURCES)
    if (std::strcmp(argv[1], s.program) == 0) job.source = &s;
  if (job.source == nullptr) {
    std::fprintf(stderr, "program_icon: no icon for the program %s\n", argv[1]);
    return 2;
  }
  job.directory = argv[2];
  for (int i = 3; i < argc; ++i) {
    char* end = nullptr;
    const unsigned long size = std::strtoul(argv[i], &end, 10);
    if (*end != '\0' || size == 0 || size > 1024) {
      std::fprintf(stderr, "program_icon: not an icon size: %s\n", argv[i]);
      return 2;
    }
    job.sizes.push_back(uint32_t(size));
  }
  pc::platform_use_headless_display();
  pc::headless_at(job.source->moment_ms * NS_PER_MS, write_icons, nullptr);
  const char* const args[] = {job.source->name, job.source->argument};
  job.source->entry(job.source->argument != nullptr ? 2 : 1, args);
  std::fprintf(stderr, "program_icon: %s ended before its picture was drawn\n", argv[1]);
  return 1;
}
