// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/pixels.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include <tarvelin/adapter.h>
#include <tarvelin/picture_writers.h>

namespace {

// Compares the emulated screen with a colour or a reference picture, and prepares such references.
// region_is, pixels_match and pixels_match_outside hand rectangle_is a function giving the wanted
// colour, and the last also one choosing the pixels to compare. At the first mismatch rectangle_is
// writes the actual screen and a diff picture, then returns a failure naming both files. copy_rect
// and put_cell change a caller's picture and leave the screen alone. Rectangles include both their
// corners throughout.
constexpr uint8_t DIFF_WRONG = 13;  // light magenta: seen at once on black
constexpr uint8_t DIFF_RIGHT = 8;   // dark grey: where the rectangle was
constexpr uint8_t DIFF_OUTSIDE = 0;

// A file name for the current test, numbered so that several failures of one
// test keep their pictures apart.
std::string failure_picture_stem() {
  // These two outlive the call, so the number counts on within one test and goes back to 1 when
  // the test name changes.
  static std::string last_test;
  static int number = 0;
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "no_test";
  // Parameterised tests have slashes in their names, which would act as directories in the path:
  // Suite/Case.draws/0 becomes Suite_Case.draws_0.
  for (char& c : test)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') c = '_';
  number = test == last_test ? number + 1 : 1;
  last_test = test;
  return failure_picture_dir() + "/" + test + "." + std::to_string(number);
}

// The path, or why there is no picture.
std::string write_picture(const std::string& path, const uint8_t* screen) {
  // An error here is not reported by itself; if the directory is unusable, the picture write below
  // fails and its message takes the path's place.
  std::error_code ignored;
  std::filesystem::create_directories(failure_picture_dir(), ignored);
  if (pc::png_write_screen(path.c_str(), screen)) return path;
  return "(not written: " + path + ": " + std::strerror(errno) + ")";
}

// What the compare looks at unless told otherwise: every pixel.
const auto everywhere = [](int, int) { return true; };

// The screen with the compared pixels of the rectangle marked right or wrong
// against want(x, y).
template <typename Want, typename Compared>
std::vector<uint8_t> diff_picture(int x0, int y0, int x1, int y1, const Want& want,
                                  const Compared& compared) {
  std::vector<uint8_t> diff(size_t(pc::ADAPTER_SCREEN_WIDTH) * pc::ADAPTER_SCREEN_HEIGHT,
                            DIFF_OUTSIDE);
  // The bounds are cut to the screen so that the index stays inside diff, even where the caller's
  // rectangle reaches beyond it. Pixels that compared refuses keep DIFF_OUTSIDE.
  for (int y = std::max(y0, 0); y <= std::min(y1, pc::ADAPTER_SCREEN_HEIGHT - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, pc::ADAPTER_SCREEN_WIDTH - 1); ++x)
      if (compared(x, y))
        diff[size_t(y) * pc::ADAPTER_SCREEN_WIDTH + size_t(x)] =
            px(x, y) == want(x, y) ? DIFF_RIGHT : DIFF_WRONG;
  return diff;
}

// The one compare behind region_is and the pixels_match pair: the first
// pixel of the rectangle, of those compared(x, y) takes, that is not
// want(x, y), with a crop and the pictures.
template <typename Want, typename Compared = decltype(everywhere)>
::testing::AssertionResult rectangle_is(int x0, int y0, int x1, int y1, const Want& want,
                                        const Compared& compared = everywhere) {
  // Rows run top to bottom and pixels left to right, so the first wrong pixel is the topmost, and
  // the leftmost within its row. An empty rectangle passes.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (compared(x, y) && px(x, y) != want(x, y)) {
        // The stem is taken once per failure, since each call may advance the number; both
        // pictures must share it.
        const std::string stem = failure_picture_stem();
        const std::string actual = write_picture(stem + ".actual.png", pc::adapter_screen());
        const std::string marked =
            write_picture(stem + ".diff.png", diff_picture(x0, y0, x1, y1, want, compared).data());
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << int(px(x, y)) << ", expected "
               << int(want(x, y)) << "\n"
               << crop(x, y) << "actual screen: " << actual << "\ndiff: " << marked << "\n";
      }
  return ::testing::AssertionSuccess();
}

}  // namespace

std::string failure_picture_dir() { return std::string(BEUGUNG_BINARY_DIR) + "/test_pictures"; }

uint8_t px(int x, int y) { return pc::adapter_screen_pixel(int16_t(x), int16_t(y)); }

std::string crop(int x, int y, int r) {
  std::ostringstream out;
  out << "around (" << x << ", " << y << "):\n";
  // The default radius of 3 gives a grid of 7 by 7 cells. Cells off the screen are still printed,
  // as a dot padded to the usual width, so the columns stay aligned at the edges.
  for (int yy = y - r; yy <= y + r; ++yy) {
    for (int xx = x - r; xx <= x + r; ++xx) {
      if (xx < 0 || yy < 0 || xx >= pc::ADAPTER_SCREEN_WIDTH || yy >= pc::ADAPTER_SCREEN_HEIGHT) {
        out << "  .";
      } else {
        char cell[8];
        // The bracket marks the pixel asked about. The longest cell is one mark and three digits,
        // which fits the buffer with its terminator.
        std::snprintf(cell, sizeof cell, "%c%2d", (xx == x && yy == y) ? '[' : ' ', px(xx, yy));
        out << cell;
      }
    }
    out << '\n';
  }
  return out.str();
}

::testing::AssertionResult region_is(int x0, int y0, int x1, int y1, uint8_t c) {
  return rectangle_is(x0, y0, x1, y1, [c](int, int) { return c; });
}

std::vector<uint8_t> screen_copy() {
  // The vector is a copy, so drawing done later does not change the reference.
  const uint8_t* screen = pc::adapter_screen();
  return {screen, screen + size_t(pc::ADAPTER_SCREEN_WIDTH) * pc::ADAPTER_SCREEN_HEIGHT};
}

::testing::AssertionResult pixels_match(const std::vector<uint8_t>& reference, int x0, int y0,
                                        int x1, int y1) {
  // Either would read outside the reference.
  if (reference.size() != size_t(pc::ADAPTER_SCREEN_WIDTH) * pc::ADAPTER_SCREEN_HEIGHT)
    return ::testing::AssertionFailure()
           << "the reference holds " << reference.size() << " pixels, not a screen's";
  if (x0 < 0 || y0 < 0 || x1 >= pc::ADAPTER_SCREEN_WIDTH || y1 >= pc::ADAPTER_SCREEN_HEIGHT)
    return ::testing::AssertionFailure() << "the rectangle (" << x0 << ", " << y0 << ")-(" << x1
                                         << ", " << y1 << ") leaves the screen";
  // The plain row compare first: the reference tests compare whole screens
  // thousands of times, and almost always they agree.
  const uint8_t* screen = pc::adapter_screen();
  // Stops at the first row that differs. This pass tells only whether something differs;
  // rectangle_is then goes over the rectangle again to find the pixel and write the pictures.
  bool same = true;
  for (int y = y0; y <= y1 && same; ++y) {
    const size_t row = size_t(y) * pc::ADAPTER_SCREEN_WIDTH;
    // The end pointer is one past x1 because x1 itself belongs to the rectangle.
    same = std::equal(screen + row + x0, screen + row + x1 + 1, reference.begin() + long(row + x0));
  }
  if (same) return ::testing::AssertionSuccess();
  return rectangle_is(x0, y0, x1, y1, [&reference](int x, int y) {
    return reference[size_t(y) * pc::ADAPTER_SCREEN_WIDTH + size_t(x)];
  });
}

::testing::AssertionResult pixels_match_outside(const std::vector<uint8_t>& reference, int x0,
                                                int y0, int x1, int y1) {
  if (reference.size() != size_t(pc::ADAPTER_SCREEN_WIDTH) * pc::ADAPTER_SCREEN_HEIGHT)
    return ::testing::AssertionFailure()
           << "the reference holds " << reference.size() << " pixels, not a screen's";
  // Walks the whole screen and leaves out the inner rectangle through the second function, so that
  // part stays black in the diff. With x0 = 5 and x1 = 4 every x is either below 5 or above 4, so
  // nothing is left out.
  return rectangle_is(
      0, 0, pc::ADAPTER_SCREEN_WIDTH - 1, pc::ADAPTER_SCREEN_HEIGHT - 1,
      [&reference](int x, int y) {
        return reference[size_t(y) * pc::ADAPTER_SCREEN_WIDTH + size_t(x)];
      },
      [=](int x, int y) { return x < x0 || x > x1 || y < y0 || y > y1; });
}

// Both pictures must be whole screens, as the same offsets index the two and their sizes are not
// checked.
void copy_rect(std::vector<uint8_t>& picture, const std::vector<uint8_t>& from, int x0, int y0,
               int x1, int y1) {
  const int left = std::max(x0, 0), right = std::min(x1, pc::ADAPTER_SCREEN_WIDTH - 1);
  // A rectangle wholly to the left or right of the screen ends up with left beyond right, which
  // would give std::copy a reversed range. One wholly above or below needs no such test, as the
  // row loop does not run.
  if (left > right) return;
  for (int y = std::max(y0, 0); y <= std::min(y1, pc::ADAPTER_SCREEN_HEIGHT - 1); ++y) {
    const size_t row = size_t(y) * pc::ADAPTER_SCREEN_WIDTH;
    std::copy(from.begin() + long(row + size_t(left)), from.begin() + long(row + size_t(right) + 1),
              picture.begin() + long(row + size_t(left)));
  }
}

// Reads eight bytes from rows and finds the bit for a pixel by dividing its offset by the scale:
// with x = 10 and sx = 2, columns 10 and 11 test 0x80, 12 and 13 test 0x40, and 24 and 25 test
// 0x01. Parts off the screen are skipped pixel by pixel, so a cell may straddle an edge.
void put_cell(std::vector<uint8_t>& picture, int x, int y, const uint8_t* rows, uint8_t ink,
              uint8_t paper, int sx, int sy) {
  for (int yy = y; yy < y + 8 * sy; ++yy)
    for (int xx = x; xx < x + 8 * sx; ++xx)
      if (xx >= 0 && yy >= 0 && xx < pc::ADAPTER_SCREEN_WIDTH && yy < pc::ADAPTER_SCREEN_HEIGHT)
        picture[size_t(yy) * pc::ADAPTER_SCREEN_WIDTH + size_t(xx)] =
            (rows[(yy - y) / sy] & (0x80 >> ((xx - x) / sx))) ? ink : paper;
}

// Each comparison adds 0 or 1, and both corners count: (0, 0)-(3, 1) covers 8 pixels. An inverted
// rectangle gives 0.
int count_color(int x0, int y0, int x1, int y1, uint8_t c) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += px(x, y) == c;
  return n;
}

std::string dump_screen(const std::string& name) {
  std::string path = std::string(BEUGUNG_BINARY_DIR) + "/" + name + ".png";
  pc::png_write_screen(path.c_str(), pc::adapter_screen());
  return path;
}
