// SPDX-License-Identifier: GPL-2.0-or-later
// Draws a program's icons from its design (icon_designs.cpp), the same bytes
// on every run:
//   program_icon PROGRAM DIRECTORY SIZE...
// writes DIRECTORY/SIZE/NAME.png for each size in pixels, and
// DIRECTORY/scalable/NAME.svg for the size "scalable". PROGRAM is lesson
// (NAME beugung) or explorer (NAME beugung-explorer).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <tarvelin/picture_writers.h>

#include "icon_designs.h"
#include "icon_scale.h"

namespace {

bool write_svg(const std::string& path, const icon_design& design) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const std::string svg = icon_svg(design);
  const bool written = std::fwrite(svg.data(), 1, svg.size(), f) == svg.size();
  return std::fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: program_icon PROGRAM DIRECTORY SIZE...\n");
    return 2;
  }
  const program_icons* icons = nullptr;
  for (const program_icons& p : PROGRAM_ICONS)
    if (std::strcmp(argv[1], p.program) == 0) icons = &p;
  if (icons == nullptr) {
    std::fprintf(stderr, "program_icon: no icon for the program %s\n", argv[1]);
    return 2;
  }
  // Every size is read before anything is written.
  std::vector<uint32_t> sizes;  // 0 for the scalable one
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "scalable") == 0) {
      sizes.push_back(0);
      continue;
    }
    char* end = nullptr;
    const unsigned long size = std::strtoul(argv[i], &end, 10);
    if (*end != '\0' || size == 0 || size > 1024) {
      std::fprintf(stderr, "program_icon: not an icon size: %s\n", argv[i]);
      return 2;
    }
    sizes.push_back(uint32_t(size));
  }
  const std::string directory = argv[2];
  for (uint32_t size : sizes) {
    bool written = false;
    std::string path;
    if (size == 0) {
      path = directory + "/scalable/" + icons->name + ".svg";
      written = write_svg(path, icons->large);
    } else {
      path = directory + "/" + std::to_string(size) + "/" + icons->name + ".png";
      const std::vector<uint8_t> rgba = icon_scale(icon_design_for(*icons, size), size);
      written = pc::png_write_rgba(path.c_str(), rgba.data(), size, size);
    }
    if (!written) {
      std::fprintf(stderr, "program_icon: cannot write %s: %s\n", path.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  return 0;
}
