// Build-time generator of the adapter's 8 x 8 font table (code page 437).
//
// Debian's console-data has no 8 x 8 font in code page 437 order, but
// cp865-8x8 differs from it in three glyphs only (0x9B, 0x9D, 0xAF hold the
// Danish/Norwegian letters and the currency sign), and cp850-8x8 has the
// missing cent, yen and right guillemet at 0xBD, 0xBE and 0xAF.
//
//   font_gen CP865.psf.gz CP850.psf.gz OUTPUT.cpp
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kGlyphs = 256;
constexpr int kHeight = 8;

std::vector<uint8_t> read_psf1(const char* path) {
  gzFile file = gzopen(path, "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "font_gen: cannot open %s\n", path);
    std::exit(1);
  }
  std::vector<uint8_t> data;
  uint8_t chunk[4096];
  int n;
  while ((n = gzread(file, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
  gzclose(file);
  if (data.size() < 4 + kGlyphs * kHeight || data[0] != 0x36 || data[1] != 0x04 ||
      data[3] != kHeight) {
    std::fprintf(stderr, "font_gen: %s is not an 8x8 PSF1 font\n", path);
    std::exit(1);
  }
  return std::vector<uint8_t>(data.begin() + 4, data.begin() + 4 + kGlyphs * kHeight);
}

void take_glyph(std::vector<uint8_t>& into, int at, const std::vector<uint8_t>& from, int from_at) {
  for (int row = 0; row < kHeight; ++row) into[at * kHeight + row] = from[from_at * kHeight + row];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: font_gen CP865.psf.gz CP850.psf.gz OUTPUT.cpp\n");
    return 64;
  }
  std::vector<uint8_t> font = read_psf1(argv[1]);
  const std::vector<uint8_t> cp850 = read_psf1(argv[2]);
  take_glyph(font, 0x9B, cp850, 0xBD);  // cent
  take_glyph(font, 0x9D, cp850, 0xBE);  // yen
  take_glyph(font, 0xAF, cp850, 0xAF);  // right guillemet

  FILE* out = std::fopen(argv[3], "w");
  if (out == nullptr) {
    std::fprintf(stderr, "font_gen: cannot write %s\n", argv[3]);
    return 1;
  }
  std::fprintf(out,
               "// Generated at build time from Debian's console-data fonts cp865-8x8 and\n"
               "// cp850-8x8 (GPL-2 data). Do not edit.\n"
               "#include \"platform/adapter.h\"\n\n"
               "const uint8_t adapter_font_8x8[256 * 8] = {\n");
  for (int glyph = 0; glyph < kGlyphs; ++glyph) {
    std::fprintf(out, "   ");
    for (int row = 0; row < kHeight; ++row)
      std::fprintf(out, " 0x%02X,", font[glyph * kHeight + row]);
    std::fprintf(out, "  // 0x%02X\n", glyph);
  }
  std::fprintf(out, "};\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
