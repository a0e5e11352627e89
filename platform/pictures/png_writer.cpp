// SPDX-License-Identifier: GPL-2.0-or-later
// The screen as a 4-bit palette PNG: what the adapter drew, index for index;
// and RGBA pictures made from it.
#include <png.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/picture_writers.h>

namespace pc {

namespace {

// Closes the file on each return from png_write_rgba. A destructor cannot report what fclose
// returned, so that function flushes beforehand to learn of a failed write.
struct file_closer {
  FILE* file;
  ~file_closer() {
    if (file != nullptr) std::fclose(file);
  }
};

// Leaves the file open for the caller; the libpng structures are freed on each way out.
bool write_png(FILE* file, const uint8_t* screen) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Static, as 480 rows of 320 bytes are much for a stack; calls share it, so two must not run at
  // once.
  static uint8_t rows[ADAPTER_SCREEN_HEIGHT][ADAPTER_SCREEN_WIDTH / 2];
  // With no error handler given, libpng reports an error by jumping back here, where setjmp then
  // returns nonzero.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (errno == 0) errno = EIO;
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, ADAPTER_SCREEN_WIDTH, ADAPTER_SCREEN_HEIGHT, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[ADAPTER_COLORS];
  for (int i = 0; i < ADAPTER_COLORS; ++i) {
    // The entries are 0xRRGGBB and the cast keeps the low byte: 0xAA5500 gives 0xAA, 0x55 and
    // 0x00.
    palette[i].red = png_byte(adapter_palette_rgb[i] >> 16);
    palette[i].green = png_byte(adapter_palette_rgb[i] >> 8);
    palette[i].blue = png_byte(adapter_palette_rgb[i]);
  }
  png_set_PLTE(png, info, palette, ADAPTER_COLORS);
  png_bytep row_pointers[ADAPTER_SCREEN_HEIGHT];
  for (int y = 0; y < ADAPTER_SCREEN_HEIGHT; ++y) {
    const uint8_t* src = screen + y * ADAPTER_SCREEN_WIDTH;
    // Two pixels share a byte, the left one in the high half: colours 3 and 12 become 0x3C.
    for (int x = 0; x < ADAPTER_SCREEN_WIDTH; x += 2)
      rows[y][x / 2] = uint8_t((src[x] & 0x0F) << 4 | (src[x + 1] & 0x0F));
    row_pointers[y] = rows[y];
  }
  png_set_rows(png, info, row_pointers);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file) == 0;
}

}  // namespace

// Owns fd from the call on: it is closed even when no stream can be made of it.
bool png_write_screen_to(int fd, const uint8_t* screen) {
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    return false;
  }
  bool ok = write_png(file, screen);
  const int error = errno;
  // fclose stands first so that it runs after a failed write too; its own failure also counts,
  // since it may write the last buffered bytes.
  ok = std::fclose(file) == 0 && ok;
  if (!ok && errno == 0) errno = error != 0 ? error : EIO;
  return ok;
}

bool png_write_screen(const char* path, const uint8_t* screen) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd >= 0 && png_write_screen_to(fd, screen);
}

bool png_write_rgba(const char* path, const uint8_t* rgba, uint32_t width, uint32_t height) {
  file_closer out{std::fopen(path, "wb")};
  if (out.file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Built before setjmp, so that a jump back from libpng does not skip its destructor.
  std::vector<png_bytep> row_pointers(height);
  // The offset is widened before multiplying: row 30000 of a picture 40000 wide starts at byte
  // 4800000000, beyond 32 bits.
  for (uint32_t y = 0; y < height; ++y)
    row_pointers[y] = const_cast<png_bytep>(rgba + size_t(y) * width * 4);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (errno == 0) errno = EIO;
    return false;
  }
  png_init_io(png, out.file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, row_pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(out.file) != 0) return false;
  return true;
}

}  // namespace pc
